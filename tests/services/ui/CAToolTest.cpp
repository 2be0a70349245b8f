// Reward bursts: the coin burst blocks taps until the 50th coin lands; ribbons scatter and vanish.
#include "services/ui/CATool.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineFixture.h"

using ToolUtil::CATool;

namespace {

// Steps the reward bursts through a headless engine and checks how many pieces exist, when the
// callback fires and what a tap hits. Pieces and the tap-blocking mask are found by their object
// names under the canvas. Time moves in frames of 1/60 s, so the timing checks stand a little
// before and a little after the computed moment. One test compares the scattered ribbons with a
// second set animated by separate tweens.
class CAToolTest : public testsupport::EngineTest {
protected:
    // Order matters: target and button are created as children of canvas, so it has to be
    // initialised first. The engine belongs to the base class and already exists here.
    engine::SceneObject& canvas = engine.createObject("Canvas");
    engine::SceneObject& target = canvas.createChild("DiamondIcon");
    engine::SceneObject& button = canvas.createChild("PlayButton");
    int clicks = 0;

    void SetUp() override {
        canvas.setLocalPosition({540, 960, 0});
        canvas.setSize({1080, 1920});
        target.setLocalPosition({-400, 800, 0});
        button.setSize({200, 200});
        button.addComponent<engine::Image>();
        button.addComponent<engine::Button>().clicked().add([this] { ++clicks; });
    }
    size_t count(const std::string& name) {
        size_t found = 0;
        // A std::function, because the lambda has to call itself by name. Objects marked destroyed
        // but still in the tree are not counted.
        std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& node) {
            found += node.name() == name && !node.isDestroyed();
            for (const auto& child : node.children()) walk(*child);
        };
        walk(canvas);
        return found;
    }
};

TEST_F(CAToolTest, CoinBurstBlocksTapsUntilTheFiftiethCoinLands) {
    int calls = 0;
    CATool::CreatorGoldEffect(canvas, "Imgs/En/P1/EffectCoin", [&] { ++calls; }, target);
    EXPECT_EQ(count("goldEffect"), 50u);
    ASSERT_EQ(count("mask"), 1u);

    const engine::Vec2 onButton = button.worldCenter();
    EXPECT_EQ(engine.tapWorld(onButton).hit, canvas.findChild("mask"));
    // The last coin takes (0.69 + 0.2 + 1.18) × 0.5 = 1.035 s.
    advance(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(count("goldEffect"), 0u);
    // A second tap near the end of the burst: the mask has to hold until the last coin, not just
    // at the start. The extra frame leaves room for a click that comes late.
    engine.tapWorld(onButton);
    frames(1);
    EXPECT_EQ(clicks, 0);

    // Six more frames after the first 60 make 1.1 s, just past the last landing at 1.035 s.
    advance(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count("goldEffect"), 0u);
    EXPECT_EQ(count("mask"), 0u);
    const auto result = engine.tapWorld(onButton);
    EXPECT_EQ(result.hit, &button) << (result.hit ? result.hit->name() : "nothing");
    EXPECT_EQ(clicks, 1);
    advance(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(CAToolTest, RibbonsWithoutTargetScatterShrinkAndNeverCallBack) {
    bool called = false;
    CATool::CreateRibbonEffect(canvas, {"Sprites/Confetti_0", "Sprites/Confetti_1"}, [&] { called = true; });
    EXPECT_EQ(count("goldEffect"), 62u);
    // 87 frames. The slowest shrink ends at 0.7 + 0.7 = 1.4 s and the pieces go at 1.5 s, so they
    // are looked at in the short time when they are still there at scale 0.
    advance(1.45);
    EXPECT_EQ(canvas.findChild("goldEffect")->localScale().x, 0) << "shrunk away between 0.7 s and 1.4 s";
    advance(0.1);
    EXPECT_EQ(count("goldEffect"), 0u);
    EXPECT_FALSE(called);
}

// The scattered ribbons share one playhead; frame by frame they show what a move tween and a delayed scale tween
// of their own showed (built here from the same random draws), and go when those would have.
TEST_F(CAToolTest, ScatteredRibbonsLookAsWithTwoTweensAPiece) {
    const std::vector<std::string> sprites{"Sprites/Confetti_0", "Sprites/Confetti_1"};
    engine.random().seed(11);
    CATool::CreateRibbonEffect(canvas, sprites, {});
    engine::SceneObject& reference = engine.createObject("Reference");
    // The same seed again, so the reference repeats the draws of the effect. This works only while
    // the draws below keep their order: sprite, scale, x, y, shrink time.
    engine.random().seed(11);
    auto& random = engine.random();
    const engine::Vec2 screen = engine.screen().referenceSize();
    // Takes two draws, first the size and then the sign. With an extent of 600, draws of 0.25 and
    // 0.4 give ceil(150) = 150 and ceil(0.8) = 1, so -150; a second draw above 0.5 gives 2 and a
    // positive offset.
    const auto offset = [&](float extent) {
        const float magnitude = std::ceil(random.range(0.0f, 1.0f) * extent);
        return std::ceil(2 * random.range(0.0f, 1.0f)) == 1 ? -magnitude : magnitude;
    };
    for (int i = 0; i < CATool::kRibbonCount; ++i) {
        engine::SceneObject& piece = reference.createChild("goldEffect");
        piece.addComponent<engine::Image>(sprites[static_cast<size_t>(random.range(0, 2))]);
        const float scale = random.range(0.3f, 0.8f);
        piece.setLocalScale({scale, scale, scale});
        const float x = offset(screen.x / 1.7f);
        const float y = offset(screen.y / 3.0f);
        // The callback holds a Ref, so it does nothing if the piece is already gone when the move
        // ends.
        const engine::Ref<engine::SceneObject> pieceRef(&piece);
        engine::moveLocal(piece, {x, y, 0}, 1.5).withEase(engine::Ease::OutQuint).whenDone([pieceRef] {
            if (pieceRef) pieceRef->engine().destroy(*pieceRef);
        });
        engine::scaleTo(piece, 0.0f, random.range(0.3f, 0.7f)).withDelay(0.7);
    }
    // Keeps the order of the children, so index i means the same piece in both sets.
    const auto pieces = [](engine::SceneObject& parent) {
        std::vector<engine::SceneObject*> found;
        for (const auto& child : parent.children())
            if (child->name() == "goldEffect" && !child->isDestroyed()) found.push_back(child.get());
        return found;
    };
    // 100 frames are about 1.67 s, longer than the 1.5 s move, so the frame in which the pieces
    // vanish is compared too. The sizes are checked with ASSERT because the inner loop indexes
    // both lists. Positions and scales must be equal exactly, not nearly.
    for (int frame = 0; frame < 100; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const auto shown = pieces(canvas), expected = pieces(reference);
        ASSERT_EQ(shown.size(), expected.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            ASSERT_EQ(shown[i]->localPosition(), expected[i]->localPosition()) << "piece " << i;
            ASSERT_EQ(shown[i]->localScale(), expected[i]->localScale()) << "piece " << i;
        }
        frames(1);
    }
    EXPECT_TRUE(pieces(canvas).empty());
}

TEST_F(CAToolTest, RibbonsWithATargetCallBackAtTheTwentySecondArrival) {
    int calls = 0;
    CATool::CreateRibbonEffect(canvas, {"Sprites/Confetti_0"}, [&] { ++calls; }, &target);
    // Piece i lands after 0.5 + 0.01i + 0.2 + 0.5 + 0.02i seconds; piece 21 at 1.83 s.
    advance(1.8);
    EXPECT_EQ(calls, 0);
    // 108 frames have passed, and three more make 1.85 s, just past piece 21, the twenty-second
    // counted from 0.
    advance(0.05);
    EXPECT_EQ(calls, 1);
    // The later pieces still land, piece 61 at 1.2 + 0.03 × 61 = 3.03 s, but must not call again.
    advance(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(count("goldEffect"), 0u);
}

}  // namespace
