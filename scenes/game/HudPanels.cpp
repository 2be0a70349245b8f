// HUD layout: reference canvas 1080 × 1920, positions from the canvas centre, y up.
#include "scenes/game/HudPanels.h"

#include <array>

#include "board/GiftReward.h"
#include "board/NoviceScript.h"
#include "board/PanelButtons.h"
#include "board/RewardScrppt.h"
#include "board/assist/ColorBlindSymbols.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/common/Palette.h"
#include "scenes/common/Widgets.h"
#include "scenes/game/GameTemplates.h"
#include "services/audio/MinScenceMusic_btn.h"
#include "services/localization/LanguageMgr.h"

namespace scenes {

namespace {

// Lays out the HUD's buttons and panels under the canvas and connects them to PanelButtons. Each
// builder creates its objects, binds clicks to methods of the HUD, and stores pointers to the
// finished pieces in the HUD's fields, which is how the running game reaches them. The booster bar
// and the buy panel are both driven by one table, whose row order carries meaning. Panels are
// built once and start hidden, with their boxes scaled to zero, so opening one takes both
// activating it and growing its box.
constexpr int kGiftBoxes = 9;
constexpr float kSwitchY = 250;  // the pause panel's sound switches, from its box's centre

using Handler = void (PanelButtons::*)();

// Binds a PanelButtons method that takes no argument. Buttons whose handler needs the clicked
// object or its image pass an empty handler to addButton and add their own listener instead.
engine::Button& addHudButton(engine::SceneObject& parent, PanelButtons& hud, const char* name, const char* sprite,
                             std::string caption, engine::Vec2 size, engine::Vec3 at, Handler handler) {
    return addButton(parent, name, sprite, std::move(caption), size, at, engine::callOn(hud, handler));
}

// Icons are laid over buttons and rows, so they let taps through; otherwise the middle of a button
// would stop responding.
void addIcon(engine::SceneObject& parent, const char* name, std::string sprite, engine::Vec2 size, engine::Vec3 at = {}) {
    addImage(parent, name, std::move(sprite), size, at).setCatchesTaps(false);
}

// A panel hidden until opened, whose box "Pause" grows in from nothing.
engine::SceneObject& addPopup(engine::SceneObject& canvas, const char* name, const char* sprite, engine::Vec2 size) {
    engine::SceneObject& panel = addScreenCover(canvas, name, kPanelDim, true);
    // The name is relied on elsewhere: the panel builders below and MinScenceMusic_btn::pauseBox
    // both find the box as the child "Pause".
    engine::SceneObject& box = addImage(panel, "Pause", sprite, size).object();
    // The zero scale is the starting point of the opening animation. Activating the panel without
    // scaling the box up would show only the dimming.
    box.setLocalScale({0, 0, 0});
    panel.setActive(false);
    return panel;
}

// How one booster looks in the bar and in the buy panel. `button` names the scene object, while
// `name` is the caption shown to the player and also the prefix of the buy row, as in "HammerRow".
struct BoosterLook {
    const char* slot;
    const char* button;
    const char* icon;
    const char* name;
    float x;
};

// The row order is a contract: the index is cast to PanelButtons::Booster, selects the entry of
// Btn_Group, and lines up with the handler, name and price arrays in buildBuyPanel. Moving a row
// here alone would put one booster's icon on another's action.
constexpr std::array<BoosterLook, 3> kBoosters{{{"HammerSlot", "DeStoryStarButton", "Sprites/Hammer", "Hammer", -200},
                                                {"SwapSlot", "ExchangeStarButton", "Sprites/Swap", "Swap", 0},
                                                {"ShuffleSlot", "AllChangeStar", "Sprites/Shuffle", "Shuffle", 200}}};

// One switch: the track, the knob at either end ("ON" right, "OFF" left) and the state icons beside it.
engine::SceneObject& addSwitch(engine::SceneObject& box, const char* name, const char* caption, const char* iconOn,
                               const char* iconOff, float x) {
    // No handler is given, because MinScenceMusic_btn binds the click itself when it starts. The
    // track is shifted 50 to the right of x to make room for the icons on its left: with x = -200
    // the track is centred at -150 and the icons at -310.
    engine::Button& track = addButton(box, name, "Sprites/Switch_Track_Off", "", {170, 74}, {x + 50, kSwitchY, 0}, {});
    // The four child names below are looked up by MinScenceMusic_btn::partsOf. Both knobs and both
    // icons are created active; its show() then leaves one of each pair visible. The knob
    // positions 48 and -48 are also the two ends of the slide.
    addIcon(track.object(), "ON", "Sprites/Switch_Knob", {64, 64}, {48, 0, 0});
    addIcon(track.object(), "OFF", "Sprites/Switch_Knob", {64, 64}, {-48, 0, 0});
    addIcon(track.object(), "SoundOn", iconOn, {100, 100}, {-160, 0, 0});
    addIcon(track.object(), "SoundOff", iconOff, {100, 100}, {-160, 0, 0});
    addCaption(box, std::string(name) + "Caption", caption, 40, {300, 60}, {x, kSwitchY - 80, 0}, kInk);
    return track.object();
}

}  // namespace

// The cover is returned active, so a caller that wants it closed at first must hide it, as
// addPopup and buildBlackPanel do.
engine::SceneObject& addScreenCover(engine::SceneObject& parent, std::string name, engine::Color color, bool blocks) {
    engine::SceneObject& cover = parent.createChild(std::move(name));
    cover.stretchToParent();
    auto& image = cover.addComponent<engine::Image>("Sprites/Mask_Dark");
    image.setColor(color);
    image.setCatchesTaps(blocks);
    return cover;
}

engine::Button& buildHudButtons(engine::SceneObject& canvas, PanelButtons& hud) {
    engine::Button& pause = addHudButton(canvas, hud, "ShowPausePanel", "Sprites/Button_Round_Blue", "", {110, 110},
                                         {-480, 700, 0}, &PanelButtons::ShowPausePanel);
    addIcon(pause.object(), "Icon", "Sprites/Icon_Pause", {76, 76});
    addHudButton(canvas, hud, "GiftPanelTrue", "Sprites/GiftBox_Closed", "", {105, 112}, {470, 748, 0},
                 &PanelButtons::GiftPanelTrue);

    engine::SceneObject& keys = canvas.createChild("KeyGroup");
    keys.setLocalPosition({270, 748, 0});
    hud.wallet.KeyGroup = &keys;
    hud.wallet.Keys = keyTemplate();
    // The key graphic is 60 wide, so keys placed one step apart have a gap of 2 between them.
    hud.wallet.KeyStep = {62, 0, 0};
    return pause;
}

void buildBoosterBar(engine::SceneObject& canvas, PanelButtons& hud, NoviceScript& tutorial) {
    for (size_t i = 0; i < kBoosters.size(); ++i) {
        const BoosterLook& look = kBoosters[i];
        engine::SceneObject& slot = canvas.createChild(look.slot);
        slot.setLocalPosition({look.x, -775, 0});
        // The handler stays empty because the booster methods take the clicked button's object,
        // which exists only after this call. The listener is added below.
        engine::Button& button = addButton(slot, look.button, "Sprites/Button_Round_Orange", "", {150, 150}, {}, {});
        engine::SceneObject& object = button.object();
        addIcon(object, "Icon", look.icon, {100, 100});
        addIcon(object, "Count", "Sprites/Count_0", {64, 64}, {55, 55, 0});
        addCaption(slot, "Caption", look.name, 34, {200, 50}, {0, -100, 0});
        const auto booster = static_cast<PanelButtons::Booster>(i);
        // Captures the booster by value, so each button keeps its own one after the loop moves on.
        // The two Refs are tested before use, so a click that arrives when the HUD or the button
        // is gone does nothing.
        button.clicked().add([ref = engine::Ref<PanelButtons>(&hud), at = engine::Ref<engine::SceneObject>(&object), booster] {
            if (!ref || !at) return;
            switch (booster) {
                case PanelButtons::Hammer: ref->DestroyStarButton(*at); break;
                case PanelButtons::Swap: ref->ExchangeStarButton(*at); break;
                case PanelButtons::Shuffle: ref->AllChangeStar(*at); break;
            }
        });
        // The group stores the button's object, but it is the slot, its parent, that is switched
        // off below. Revealing a booster therefore means activating the parent of the stored
        // object.
        hud.boosters.Btn_Group[i] = &object;
        slot.setActive(false);  // the tutorial reveals one booster per level
    }
    // Must come after the loop, which fills Btn_Group. Indexes 0, 1 and 2 are hammer, swap and
    // shuffle, as in kBoosters.
    tutorial.DeStoryStarButton = hud.boosters.Btn_Group[0]->component<engine::Button>();
    tutorial.ExchangeStarButton = hud.boosters.Btn_Group[1]->component<engine::Button>();
    tutorial.AllChangeStar = hud.boosters.Btn_Group[2]->component<engine::Button>();
    // The index is the number shown: entry 3 is "Sprites/Count_3". Only 0 to 9 are filled, so a
    // larger count has no picture of its own.
    for (int count = 0; count < 10; ++count) hud.boosters.BuyPropCounts[static_cast<size_t>(count)] = "Sprites/Count_" + std::to_string(count);
}

void buildBlackPanel(engine::SceneObject& canvas, PanelButtons& hud) {
    engine::SceneObject& cover = addScreenCover(canvas, "BlackPanel", {0, 0, 0, 0.5f}, true);
    // The whole cover is the button, so a tap anywhere on the dimming cancels the booster. The
    // back button targets this same control, which keeps both ways out on one handler.
    auto& cancel = cover.addComponent<engine::Button>();
    cancel.clicked().add(engine::callOn(hud, &PanelButtons::BlackPanelButton));
    // Not a page: the board is drawn in front of this dimming so its tiles can be chosen.
    cover.addComponent<engine::BackButton>().Targets.emplace_back(&cancel);
    cover.setActive(false);
    hud.boosters.BlackPanel = &cover;
}

void buildBuyPanel(engine::SceneObject& canvas, PanelButtons& hud) {
    engine::SceneObject& panel = addPopup(canvas, "BuyPanel", "Sprites/Panel_Large", {956, 1256});
    // Dereferenced without a check because addPopup has just created this child.
    engine::SceneObject& box = *panel.findChild("Pause");
    addCaption(box, "Title", "Buy", 72, {700, 100}, {0, 500, 0}, kInk).setBold(true);
    closeWithBack(panel, &addHudButton(box, hud, "Exit_BuyPanel", "Sprites/Icon_Close", "", {100, 100}, {390, 540, 0},
                                       &PanelButtons::Exit_BuyPanel));
    // Handlers, names and prices are matched to kBoosters by index, so all four lists must change
    // together.
    const std::array<Handler, 3> buys{&PanelButtons::Buy_DestroyStar, &PanelButtons::Buy_ExchangeStarButton,
                                      &PanelButtons::Buy_AllChangeStar};
    const std::array<const char*, 3> buyNames{"Buy_DestroyStar", "Buy_ExchangeStarButton", "Buy_AllChangeStar"};
    // Prices are read once, while the panel is built. Changing these fields later would not update
    // the labels.
    const std::array<int, 3> prices{hud.boosters.PurchasePropsMoney, hud.boosters.PurchaseExchangeMoney, hud.boosters.PurchaseAllChangeMoney};
    for (size_t i = 0; i < kBoosters.size(); ++i) {
        // Rows stand at 260, 10 and -240; being 200 tall, they leave 50 between them.
        const float y = 260 - 250 * static_cast<float>(i);
        engine::SceneObject& row = addImage(box, std::string(kBoosters[i].name) + "Row", "Sprites/Panel_Inset", {800, 200}, {0, y, 0}).object();
        addIcon(row, "Icon", kBoosters[i].icon, {110, 110}, {-310, 0, 0});
        addCaption(row, "Name", kBoosters[i].name, 44, {260, 60}, {-130, 30, 0}, kInk);
        // Fixed text, not read from the HUD: if the number of uses bought ever changes, this label
        // has to be edited too.
        addLabel(row, "Uses", "x3", 40, {260, 56}, {-130, -30, 0}, kInk);
        addIcon(row, "Diamond", "Sprites/Diamond", {60, 60}, {40, 0, 0});
        addLabel(row, "Price", std::to_string(prices[i]), 48, {140, 60}, {130, 0, 0}, kInk);
        addHudButton(row, hud, buyNames[i], "Sprites/Button_Green", "Buy", {220, 100}, {290, 0, 0}, buys[i]);
    }
    hud.boosters.BuyPanel = &panel;
    hud.NormalTips = noticeTemplate();
}

void buildPausePanel(engine::SceneObject& canvas, PanelButtons& hud) {
    engine::SceneObject& panel = addPopup(canvas, "PausePanelTra", "Sprites/Panel_Medium", {916, 1060});
    engine::SceneObject& box = *panel.findChild("Pause");
    addCaption(box, "Title", "Pause", 72, {700, 100}, {0, 410, 0}, kInk).setBold(true);
    // The component reads Btn1 and Btn2 when it starts, so both must be assigned here during the
    // build.
    auto& switches = panel.addComponent<ToolUtil::MinScenceMusic_btn>();
    switches.TrackOnSprite = "Sprites/Switch_Track_On";
    switches.TrackOffSprite = "Sprites/Switch_Track_Off";
    // Btn1 drives the effects setting and Btn2 the background music. Swapping the two would leave
    // each caption controlling the other sound.
    switches.Btn1 = &addSwitch(box, "Btn1", "Sound", "Sprites/Icon_Sound_On", "Sprites/Icon_Sound_Off", -200);
    switches.Btn2 = &addSwitch(box, "Btn2", "Music", "Sprites/Icon_Music_On", "Sprites/Icon_Music_Off", 220);
    addLanguageDropdown(box, {420, 96}, {0, 60, 0});
    addCaption(box, "ColorBlindCaption", "Colour-blind symbols", 40, {480, 70}, {-110, -70, 0}, kInk);
    engine::Button& colorBlind = addButton(box, "ColorBlind_btn", "Sprites/Button_Blue", "OFF", {190, 84}, {270, -70, 0}, {});
    // The switch keeps the button's text so it can show its state there. This relies on addButton
    // giving the button a child named "Text" that carries a Text component.
    colorBlind.object().addComponent<ColorBlindSwitch>().State = colorBlind.object().findChild("Text")->component<engine::Text>();
    closeWithBack(panel, &addHudButton(box, hud, "HidePausePanel", "Sprites/Button_Green", "Resume", {360, 130},
                                       {0, -220, 0}, &PanelButtons::HidePausePanel));
    addHudButton(box, hud, "ReturnMain_btn", "Sprites/Button_Grey", "Home", {360, 130}, {0, -380, 0},
                 &PanelButtons::ReturnMain_btn);
    hud.PausePanelTra = &panel;
    hud.SoundSwitches = &switches;
}

void buildGiftPanels(engine::SceneObject& canvas, PanelButtons& hud, RewardScrppt& rewards) {
    // Index 0 is the closed box and index 1 the open one. The HUD and the rewards receive the same
    // pair, and each box below starts with the closed picture.
    const std::array<std::string, 2> sprites{"Sprites/GiftBox_Closed", "Sprites/GiftBox_Open"};
    hud.gifts.GiftSprite = sprites;
    rewards.GiftSprite = sprites;

    engine::SceneObject& panel = addPopup(canvas, "GitPanel", "Sprites/Panel_Large", {956, 1256});
    engine::SceneObject& box = *panel.findChild("Pause");
    addCaption(box, "Title", "Gift", 72, {700, 100}, {0, 500, 0}, kInk).setBold(true);
    closeWithBack(panel, &addHudButton(box, hud, "Gift_ExitBtn", "Sprites/Icon_Close", "", {100, 100}, {390, 540, 0},
                                       &PanelButtons::Gift_ExitBtn));
    engine::SceneObject& view = box.createChild("GiftView");
    view.setLocalPosition({0, -20, 0});
    // Children in gift-type order: what a gold, a diamond and a cash box gave.
    const std::array<std::string, 3> contents{"Sprites/Diamond", ToolUtil::LanguageMgr::GetImg("P2/Coin"),
                                              ToolUtil::LanguageMgr::GetImg("P1/Coin")};
    // Paired with the pictures by index. The names are those of the box types, not of the
    // contents: the child "Gold" shows the diamond sprite, because diamonds are what a gold box
    // gives.
    const std::array<const char*, 3> contentNames{"Gold", "Diamond", "PP"};
    for (int i = 0; i < kGiftBoxes; ++i) {
        // Fills a 3 × 3 grid row by row from the top left, using integer division for the row. Box
        // 5 is in column 2, row 1, at (260, 0); box 7 is in column 1, row 2, at (0, -280).
        const engine::Vec3 at{static_cast<float>(-260 + 260 * (i % 3)), static_cast<float>(280 - 280 * (i / 3)), 0};
        engine::Button& gift = addButton(view, "Gift_Btn" + std::to_string(i + 1), sprites[0], "", {210, 225}, at, {});
        engine::SceneObject& object = gift.object();
        object.addComponent<GiftReward>();
        for (size_t k = 0; k < contents.size(); ++k) {
            // The three pictures share one spot and all start hidden, so the right one can be
            // switched on once the box's reward is known.
            engine::Image& shown = addImage(object, contentNames[k], contents[k], {90, 90}, {0, -20, 0});
            shown.setCatchesTaps(false);
            shown.object().setActive(false);
        }
        // Passes the box's own image, which lets one handler serve all nine boxes and tell which
        // was tapped.
        gift.clicked().add([ref = engine::Ref<PanelButtons>(&hud), image = engine::Ref<engine::Image>(object.component<engine::Image>())] {
            if (ref && image) ref->Gift_Btn(*image);
        });
    }
    rewards.GiftView = &view;
    hud.gifts.GitPanel = &panel;

    engine::SceneObject& prize = addScreenCover(canvas, "ADPanel", kPanelDim, true);
    // Built by hand rather than with addPopup, so its box is called "GamObj" and not "Pause"; the
    // HUD gets a direct pointer to it below.
    engine::SceneObject& inner = addImage(prize, "GamObj", "Sprites/Panel_Medium", {916, 816}).object();
    // Starts at zero like the popups' boxes, so showing the prize also means scaling this up.
    inner.setLocalScale({0, 0, 0});
    addCaption(inner, "Title", "Gold Box", 72, {700, 100}, {0, 290, 0}, kInk).setBold(true);
    addIcon(inner, "GoldBox", "Sprites/GoldBox_Open", {190, 204}, {0, 120, 0});
    addIcon(inner, "Diamond", "Sprites/Diamond", {80, 80}, {-70, -30, 0});
    addLabel(inner, "AddMoneyCount", "0", 64, {160, 90}, {40, -30, 0}, kInk).setBold(true);
    addHudButton(inner, hud, "AD_Btn", "Sprites/Button_Green", "Claim x2", {360, 130}, {0, -170, 0}, &PanelButtons::AD_Btn);
    addHudButton(inner, hud, "NoAD_Btn", "Sprites/Button_Grey", "Claim", {360, 130}, {0, -310, 0}, &PanelButtons::NoAD_Btn);
    closeWithBack(prize, nullptr);  // the prize is taken with or without a video, never backed out of
    prize.setActive(false);
    hud.gifts.ADPanel = &prize;
    hud.gifts.GamObj = &inner;
    hud.gifts.MoneySprite = "Sprites/Diamond_Small";
}

}  // namespace scenes
