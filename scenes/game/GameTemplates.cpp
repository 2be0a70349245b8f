// Tile, effect and label templates of the game scene.
#include "scenes/game/GameTemplates.h"

#include <array>
#include <string>

#include "board/Brixel_Cell.h"
#include "board/assist/ColorBlindSymbols.h"
#include "board/model/StarColor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleEffect.h"
#include "engine/ui/Text.h"

namespace scenes {

namespace {

// Makes templates for the pieces the game scene spawns while it runs. Each function pairs a name
// with a builder, which later receives an empty root and adds its size, components and children.
// The builders capture what they need by value, so a template stays usable after the function and
// its arguments are gone. The tile template nests two others, its burst and its select box. Apart
// from the tile's own image, every image, text and effect here gives up taps, so a piece lying
// over the board does not take the tap meant for a tile.
constexpr std::array<const char*, 5> kColorNames{"Blue", "Red", "Purple", "Orange", "Yellow"};
// Has its own order, unrelated to kColorNames: entry 0 is a golden yellow here, while tile colour
// 0 is Blue.
constexpr std::array<engine::Color, 5> kFireworkTints{{{1, 0.85f, 0.3f, 1}, {1, 0.4f, 0.4f, 1}, {0.5f, 0.8f, 1, 1},
                                                       {0.7f, 1, 0.5f, 1}, {1, 0.6f, 1, 1}}};
// Each word goes unchanged into the template name and the sprite path, so word 1 loads
// "Sprites/Praise_Great". Respelling a word means renaming its sprite too.
constexpr std::array<const char*, 4> kPraiseWords{"Good", "Great", "Amazing", "Unbelieveable"};

}  // namespace

// One index picks the name, the StarColor value and the colour-blind symbol, so the three must
// keep the same order. Colour 2 gives "Star_Purple", "Sprites/Tile_Purple", StarColor value 2 and
// kSymbols[2]. The index is not checked and must be 0 to 4.
engine::Template tileTemplate(int color) {
    const std::string name = kColorNames[static_cast<size_t>(color)];
    return {"Star_" + name, [color, name](engine::SceneObject& root) {
                root.setSize({100, 100});
                root.addComponent<engine::Image>("Sprites/Tile_" + name);
                root.addComponent<engine::Button>();
                auto& cell = root.addComponent<Brixel_Cell>();
                cell.starColor = static_cast<StarColor>(color);
                cell.StarWidth = board::kPitch;
                // These two templates are made when the builder runs, so each tile gets its own
                // pair.
                cell.busrt_star = tileBurstTemplate(color);
                cell.Box = selectBoxTemplate();
                // In the bottom-right corner, clear of the group-size number in the middle: both stay readable.
                engine::SceneObject& symbol = root.createChild("Symbol");
                symbol.setSize({36, 36});
                // Measured from the tile's centre, the 36-unit symbol covers 14 to 50 across and
                // -50 to -14 down, flush with the corner of the 100-unit tile.
                symbol.setLocalPosition({32, -32, 0});
                auto& glyph = symbol.addComponent<engine::Text>(std::string(ColorBlindSymbol::kSymbols[color]));
                glyph.setCatchesTaps(false);
                glyph.setFontSize(32);
                glyph.setColor({0.1f, 0.1f, 0.15f, 0.8f});
                // Starts hidden. The component sits on the root, which stays active, and reaches
                // the symbol through this pointer.
                symbol.setActive(false);
                root.addComponent<ColorBlindSymbol>().Symbol = &symbol;
                engine::SceneObject& label = root.createChild("Text");
                label.setSize({100, 100});
                // The label spans the whole tile, so it must let taps through to the button
                // beneath it.
                label.addComponent<engine::Text>().setCatchesTaps(false);
            }};
}

engine::Template tileBurstTemplate(int color) {
    const std::string name = kColorNames[static_cast<size_t>(color)];
    return {"Burst_" + name, [name](engine::SceneObject& root) {
                root.setSize({128, 128});
                auto& effect = root.addComponent<engine::ParticleEffect>();
                effect.setSprite("Sprites/Particle_" + name);
                effect.setDuration(0.5);
                effect.setCatchesTaps(false);
            }};
}

engine::Template popBurstTemplate() {
    return {"Burst", [](engine::SceneObject& root) {
                root.setSize({128, 128});
                auto& flash = root.addComponent<engine::Image>("Sprites/Burst");
                flash.setColor({1, 1, 1, 0.8f});
                flash.setCatchesTaps(false);
            }};
}

engine::Template scoreLabelTemplate() {
    return {"ScoreUp", [](engine::SceneObject& root) {
                root.setSize({160, 70});
                auto& text = root.addComponent<engine::Text>();
                text.setFontSize(52);
                text.setBold(true);
                text.setCatchesTaps(false);
            }};
}

engine::Template praiseTemplate(int word) {
    // The word must be 0 to 3; it is not checked.
    const std::string name = kPraiseWords[static_cast<size_t>(word)];
    return {name, [name](engine::SceneObject& root) {
                root.setSize({640, 220});
                root.addComponent<engine::Image>("Sprites/Praise_" + name).setCatchesTaps(false);
            }};
}

engine::Template fireworkTemplate(int color) {
    const engine::Color tint = kFireworkTints[static_cast<size_t>(color)];
    return {"FireWork", [tint](engine::SceneObject& root) {
                // The image sits on this 1 × 1 root, so the object's scale is its size in units: a
                // scale of 40 draws it 40 wide.
                root.setSize({1, 1});
                auto& spark = root.addComponent<engine::Image>("Sprites/Spark");
                spark.setColor(tint);
                spark.setCatchesTaps(false);
            }};
}

engine::Template groupOutlineTemplate() {
    return {"Outline", [](engine::SceneObject& root) {
                // Stands out 12 units past each side of a 100-unit tile: (124 - 100) / 2.
                root.setSize({124, 124});
                root.addComponent<engine::Image>("Sprites/Highlight").setCatchesTaps(false);
            }};
}

engine::Template selectBoxTemplate() {
    return {"Box", [](engine::SceneObject& root) {
                // At the 0.4 scale it is drawn with, this comes to 110 units, 5 past each side of
                // a tile.
                root.setSize({275, 275});
                root.addComponent<engine::Image>("Sprites/Select_Box").setCatchesTaps(false);
            }};
}

engine::Template hammerTemplate() {
    return {"martelo", [](engine::SceneObject& root) {
                root.setSize({120, 120});
                root.addComponent<engine::Image>("Sprites/Hammer").setCatchesTaps(false);
            }};
}

engine::Template keyTemplate() {
    return {"Keys", [](engine::SceneObject& root) {
                root.setSize({60, 52});
                root.addComponent<engine::Image>("Sprites/Key").setCatchesTaps(false);
            }};
}

engine::Template noticeTemplate() {
    return {"NormalTips", [](engine::SceneObject& root) {
                root.setSize({700, 110});
                // Transparent until the toast layer fades it in.
                auto& image = root.addComponent<engine::Image>("Sprites/Panel_Small");
                image.setColor({1, 1, 1, 0});
                image.setCatchesTaps(false);
                // Must stay the first child created, because the notice's text is expected as
                // child 0.
                engine::SceneObject& label = root.createChild("Text");
                label.stretchToParent();
                auto& text = label.addComponent<engine::Text>();
                text.setFontSize(42);
                text.setBestFit(true, 24);
                // The text has its own alpha of 0, so fading in the image alone would leave the
                // words invisible.
                text.setColor({0.24f, 0.2f, 0.35f, 0});
                text.setCatchesTaps(false);
            }};
}

engine::Template rewardMarkerTemplate(const char* name, const char* sprite) {
    // The path is copied into a string, so the caller's pointer need not outlive this call.
    return {name, [sprite = std::string(sprite)](engine::SceneObject& root) {
                root.setSize({44, 44});
                root.addComponent<engine::Image>(sprite).setCatchesTaps(false);
            }};
}

engine::Template coinTemplate(const char* tag, std::string sprite) {
    // The tag serves twice: "PP" names the template "CoinPP" and is also set as the bare tag on
    // the object.
    return {std::string("Coin") + tag, [tag = std::string(tag), sprite = std::move(sprite)](engine::SceneObject& root) {
                root.setSize({56, 56});
                root.setTag(tag);
                root.addComponent<engine::Image>(sprite).setCatchesTaps(false);
            }};
}

}  // namespace scenes
