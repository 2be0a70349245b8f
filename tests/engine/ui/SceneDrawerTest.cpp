// The drawing walk: scene before persistent objects, parents before children, hidden things skipped,
// and what texts and outlines hand to the renderer.
#include <gtest/gtest.h>

#include "engine/render/DrawLayer.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/RecordingRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

// Builds object trees, draws them through a recording renderer and checks the order, place, colour
// and size of the calls. New objects sit at the middle of the screen, (540, 960), and y grows
// upward, which is where the expected corner numbers come from. The last test also taps the same
// tree, because hit testing must agree with the drawing order: what is drawn last is hit first.
TEST_F(EngineTest, DrawsInTreeOrderAndSkipsHiddenParts) {
    SceneObject& panel = engine.createObject("Panel");
    panel.addComponent<Image>("panel");
    panel.createChild("Icon").addComponent<Image>("icon");
    SceneObject& hidden = panel.createChild("Hidden");
    hidden.addComponent<Image>("hidden");
    hidden.createChild("HiddenChild").addComponent<Image>("hidden child");
    // Deactivating an object takes its children with it, so "hidden child" is missing too. The
    // "Off" object below instead stays active with just its image disabled.
    hidden.setActive(false);
    panel.createChild("Off").addComponent<Image>("disabled").setEnabled(false);
    engine.createObject("Front").addComponent<Image>("front");
    SceneObject& kept = engine.createObject("Wallet");
    kept.addComponent<Image>("persistent");
    engine.keepAcrossScenes(kept);
    // Created after the persistent one, yet the scene is drawn first.
    engine.createObject("Late").addComponent<Image>("late");

    RecordingRenderer renderer;
    drawScene(engine, renderer);
    EXPECT_EQ(renderer.names(), (std::vector<std::string>{"panel", "icon", "front", "late", "persistent"}));
}

// An outline is drawn as four shifted copies in its own colour, followed by the image itself, so
// the image covers their middle. That makes five calls, with the image at index 4.
TEST_F(EngineTest, OutlinedImageDrawsFourRimCopiesFirst) {
    SceneObject& object = engine.createObject("Badge");
    object.setSize({100, 50});
    auto& image = object.addComponent<Image>("badge");
    image.setFillAmount(0.5f);
    auto& outline = object.addComponent<Outline>();
    outline.setColor({1, 0, 0, 1});
    outline.setDistance({3, 4});

    RecordingRenderer renderer;
    drawScene(engine, renderer);
    ASSERT_EQ(renderer.calls.size(), 5u);
    EXPECT_EQ(renderer.calls[0].color, (Color{1, 0, 0, 1}));
    // The lower left corner is 540 - 100 / 2 = 490 and 960 - 50 / 2 = 935; the first copy is moved
    // by the full distance (3, 4).
    EXPECT_EQ(renderer.calls[0].quad.corners[0], (Vec2{490 + 3, 935 + 4}));
    // The image keeps its default tint; the outline's red belongs to the copies.
    EXPECT_EQ(renderer.calls[4].color, Color{});
    EXPECT_EQ(renderer.calls[4].quad.corners[0], (Vec2{490, 935}));
    EXPECT_FLOAT_EQ(renderer.calls[4].fill, 0.5f);

    outline.setEnabled(false);
    renderer.calls.clear();
    drawScene(engine, renderer);
    EXPECT_EQ(renderer.calls.size(), 1u);
}

// Each run becomes a draw call with its own quad. The first line is 6 characters of 10 units, 60
// wide, and the rectangle's right edge is 540 + 400 / 2 = 740, so the line starts at 680. Corner 0
// is the lower left, corner 1 the lower right and corner 2 the upper right.
TEST_F(EngineTest, RichTextIsLaidOutRunByRunAndLineByLine) {
    SceneObject& object = engine.createObject("CashText");
    object.setSize({400, 200});
    auto& text = object.addComponent<Text>("Get <color=#FFCC00>$5</color>\nnow");
    text.setFontSize(20);
    text.setAlignment(TextStyle::Align::Right);

    RecordingRenderer renderer;  // 10 units per character at size 20
    drawScene(engine, renderer);
    ASSERT_EQ(renderer.names(), (std::vector<std::string>{"Get ", "$5", "now"}));
    const auto& get = renderer.calls[0];
    const auto& cash = renderer.calls[1];
    const auto& now = renderer.calls[2];
    EXPECT_FLOAT_EQ(cash.quad.corners[1].x, 740) << "right-aligned to the rectangle's right edge";
    EXPECT_FLOAT_EQ(get.quad.corners[1].x, cash.quad.corners[0].x) << "runs follow each other";
    EXPECT_FLOAT_EQ(get.quad.corners[0].x, 740 - 60);
    EXPECT_EQ(cash.color, (Color{1, 0.8f, 0, 1}));
    EXPECT_FLOAT_EQ(now.quad.corners[2].y, get.quad.corners[0].y) << "the second line sits under the first";
    // 2 * 1.2 * 20 = 48, spread evenly around the centre at 960.
    EXPECT_FLOAT_EQ(get.quad.corners[2].y - now.quad.corners[0].y, 48) << "two lines of 1.2 x size, centred";
    EXPECT_FLOAT_EQ((get.quad.corners[2].y + now.quad.corners[0].y) / 2, 960);
    EXPECT_EQ(text.plainText(), "Get $5\nnow");
}

// Calls come out from left to right on the screen, the reverse of how this sentence is stored. The
// digits of the value keep their own order, and each quad must start where the one to its left
// ends. Laying runs out in stored order would swap the halves around the value.
TEST_F(EngineTest, AValueColouredInsideARightToLeftSentenceStandsWhereTheSentencePutsIt) {
    SceneObject& object = engine.createObject("adText");
    object.setSize({800, 100});
    // "You must watch * more videos": the value is a run of its own, between the two halves of the sentence.
    object.addComponent<Text>("يجب مشاهدة <color=#FFD563>81</color> فيديو").setFontSize(20);

    RecordingRenderer renderer;
    drawScene(engine, renderer);
    // Right to left: the first half at the right edge, then the value, then the second half at the left.
    ASSERT_EQ(renderer.names(), (std::vector<std::string>{" فيديو", "81", "يجب مشاهدة "}));
    EXPECT_FLOAT_EQ(renderer.calls[0].quad.corners[1].x, renderer.calls[1].quad.corners[0].x);
    EXPECT_FLOAT_EQ(renderer.calls[1].quad.corners[1].x, renderer.calls[2].quad.corners[0].x);
    EXPECT_EQ(renderer.calls[1].color, (Color{1, 0xD5 / 255.0f, 0x63 / 255.0f, 1}));
}

TEST_F(EngineTest, TextGlyphsFollowTheWorldScaleOfTheirObjectAndParents) {
    SceneObject& panel = engine.createObject("Panel");
    SceneObject& label = panel.createChild("Label");
    label.setSize({400, 100});
    label.addComponent<Text>("Target reached!").setFontSize(40);
    RecordingRenderer renderer;

    // The scale is set on the parent while the text is on the child, so the size must come from
    // the world scale: 40 * 0.5 = 20.
    panel.setLocalScale({0.5f, 0.5f, 1});
    drawScene(engine, renderer);
    ASSERT_EQ(renderer.calls.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.calls[0].size, 20) << "a panel growing in shows its text growing too";

    renderer.calls.clear();
    panel.setLocalScale({0, 0, 1});
    drawScene(engine, renderer);
    EXPECT_TRUE(renderer.calls.empty()) << "a text scaled to nothing draws nothing";
}

// Objects are created in a deliberately mixed order, so the expected list can only come from
// sorting by layer first. Within one layer the scene still precedes kept objects: "page" and its
// inner page come before "keptPage".
TEST_F(EngineTest, LayeredObjectsAreDrawnAndHitInFrontByLayerThenTreeOrder) {
    struct Made {
        const char* name;
        int layer;  // 0: none
        bool kept;  // a run-long object
    };
    for (const Made& made : {Made{"toast", DrawLayer::kNotices, false}, Made{"page", DrawLayer::kPages, false},
                             Made{"board", 0, false}, Made{"wallet", 0, true}, Made{"keptPage", DrawLayer::kPages, true},
                             Made{"video", DrawLayer::kAds, true}, Made{"list", DrawLayer::kPopUps, false}}) {
        SceneObject& object = engine.createObject(made.name);
        object.setSize({200, 200});
        object.addComponent<Image>(made.name);
        // Without the component an object belongs to the plain tree, which is drawn before the
        // layers.
        if (made.layer) object.addComponent<DrawLayer>(made.layer);
        if (made.kept) engine.keepAcrossScenes(object);
    }
    // A same-layer page inside a page stays with its parent; a higher layer inside it is lifted.
    SceneObject& inner = engine.find("page")->createChild("innerPage");
    inner.addComponent<Image>("innerPage");
    inner.addComponent<DrawLayer>(DrawLayer::kPages);
    SceneObject& effect = inner.createChild("effect");
    effect.addComponent<Image>("effect");
    // Effects rank above pages, so this object leaves its parent's place and is drawn even after
    // "keptPage".
    effect.addComponent<DrawLayer>(DrawLayer::kEffects);

    RecordingRenderer renderer;
    drawScene(engine, renderer);
    EXPECT_EQ(renderer.names(), (std::vector<std::string>{"board", "wallet", "page", "innerPage", "keptPage", "effect",
                                                          "list", "toast", "video"}));
    // The objects overlap at this point, so hiding the front one reveals the next hit. With video,
    // toast and list gone, the effect is in front.
    const Vec2 middle = engine.find("board")->worldCenter();
    EXPECT_EQ(engine.tapWorld(middle).hit, engine.find("video"));
    engine.find("video")->setActive(false);
    EXPECT_EQ(engine.tapWorld(middle).hit, engine.find("toast"));
    engine.find("toast")->setActive(false);
    engine.find("list")->setActive(false);
    EXPECT_EQ(engine.tapWorld(middle).hit, &effect);
}
