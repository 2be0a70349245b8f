// Taps go to the topmost tap-catching graphic under the point and bubble up to a handler.
#include <gtest/gtest.h>

#include "tests/engine/scene/TapBox.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

// Places centred boxes and sends taps through the engine, then reads back two things: the
// TapResult and the counters of the TapBox components. A Blocker catches a tap without handling
// it, so pairing the two shows where a tap stops. The world point {540, 960} is where a box with
// no offset has its centre. The last test needs no engine and checks the Screen mapping alone.
class Tapping : public EngineTest {
protected:
    SceneObject& makeBox(const char* name, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& box = engine.createObject(name, parent);
        box.setSize(size);
        return box;
    }
};

TEST_F(Tapping, LaterSiblingIsInFrontAndChildLabelBubblesToButton) {
    auto& back = makeBox("Back", {400, 400}).addComponent<TapBox>();
    SceneObject& front = makeBox("Front", {100, 100});
    auto& button = front.addComponent<TapBox>();
    makeBox("Label", {50, 50}, &front).addComponent<Blocker>();

    // The point lies on the label, yet hit names the object whose component handled the tap, not
    // the child that caught it.
    TapResult result = engine.tapWorld({540, 960});
    EXPECT_EQ(result.hit, &front);
    EXPECT_TRUE(result.handled);
    EXPECT_EQ(button.taps, 1);
    EXPECT_EQ(back.taps, 0);
    // 150 right of the centre is outside the front box, which reaches 50 each way, but inside the
    // back one, which reaches 200.
    engine.tapWorld({540 + 150, 960});
    EXPECT_EQ(back.taps, 1) << "outside the front box the back one is hit";
}

TEST_F(Tapping, FullScreenBlockerStopsTapsBeneathAndInactiveIsTransparent) {
    auto& button = makeBox("Button", {100, 100}).addComponent<TapBox>();
    SceneObject& mask = engine.createObject("Mask");
    mask.stretchToParent();
    // The mask was created after the button, so it is in front. With no handler to bubble to, hit
    // is the mask itself.
    mask.addComponent<Blocker>();
    TapResult blocked = engine.tapWorld({540, 960});
    EXPECT_EQ(blocked.hit, &mask);
    EXPECT_FALSE(blocked.handled);
    EXPECT_EQ(button.taps, 0);

    mask.setActive(false);
    engine.tapWorld({540, 960});
    EXPECT_EQ(button.taps, 1);
}

TEST_F(Tapping, MouseTapNeedsPressAndReleaseOnTheSameElement) {
    auto& left = makeBox("Left", {100, 100}).addComponent<TapBox>();
    left.object().setLocalPosition({-200, 0, 0});
    auto& right = makeBox("Right", {100, 100}).addComponent<TapBox>();
    right.object().setLocalPosition({200, 0, 0});
    // Set before the conversions below, because worldToScreen depends on the window size.
    engine.screen().setWindowSize({540, 960});
    const Vec2 leftOnScreen = engine.screen().worldToScreen({340, 960});
    const Vec2 rightOnScreen = engine.screen().worldToScreen({740, 960});
    engine.pointer({PointerEvent::Kind::Down, leftOnScreen});
    engine.pointer({PointerEvent::Kind::Up, rightOnScreen});
    frames(1);
    EXPECT_EQ(left.taps + right.taps, 0);
    engine.pointer({PointerEvent::Kind::Down, leftOnScreen});
    engine.pointer({PointerEvent::Kind::Up, leftOnScreen});
    frames(1);
    EXPECT_EQ(left.taps, 1);
}

TEST(ScreenMapping, LetterboxesAndRoundTrips) {
    Screen screen({1080, 1920});
    screen.setWindowSize({1080, 1080});  // too wide: bars left and right
    // The height limits the scale: 1080 / 1920 = 0.5625, which leaves a picture 1080 * 0.5625 =
    // 607.5 wide.
    EXPECT_FLOAT_EQ(screen.scale(), 0.5625f);
    const Vec2 topLeft = screen.worldToScreen({0, 1920});
    // World y grows upwards and screen y downwards, so world 1920 is screen row 0.
    EXPECT_FLOAT_EQ(topLeft.y, 0);
    EXPECT_FLOAT_EQ(topLeft.x, (1080 - 607.5f) / 2);
    const Vec2 back = screen.screenToWorld(screen.worldToScreen({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
}
