// Images: a full-screen one blocks taps beneath it, texts let them through, native size comes from a lookup.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

// Builds small trees of buttons, images and texts on the engine fixture, taps world points and
// reads back which object was hit and how often the button clicked. Objects created later lie in
// front, so each new layer decides what a tap can still reach. The second test swaps in a sprite
// lookup shared by the whole Image class, so it must be cleared again at the end.
TEST_F(EngineTest, FullScreenImageBlocksTapsUnlessItCatchesNone) {
    SceneObject& buttonObject = engine.createObject("Scene1_btn");
    buttonObject.setSize({300, 120});
    buttonObject.addComponent<Image>();
    int clicks = 0;
    buttonObject.addComponent<Button>().clicked().add([&] { ++clicks; });
    SceneObject& caption = engine.createObject("Caption");
    caption.stretchToParent();
    caption.addComponent<Text>("over everything, but texts let taps through");

    engine.tapWorld({540, 960});
    EXPECT_EQ(clicks, 1);

    // Created last, the mask lies over both button and caption. It has no Button, so a tap on it
    // gives a hit with handled false and the count stays at 1.
    SceneObject& mask = engine.createObject("Mask");
    mask.stretchToParent();
    auto& dim = mask.addComponent<Image>();
    dim.setColor({0, 0, 0, 0.6f});
    const TapResult blocked = engine.tapWorld({540, 960});
    EXPECT_EQ(blocked.hit, &mask);
    EXPECT_FALSE(blocked.handled);
    EXPECT_EQ(engine.tapWorld({5, 5}).hit, &mask) << "even far from any button";
    EXPECT_EQ(clicks, 1);

    dim.setCatchesTaps(false);
    engine.tapWorld({540, 960});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EngineTest, NativeSizeComesFromTheSpriteLookupAndFillIsClamped) {
    Image::setSpriteSizeLookup([](std::string_view sprite) -> std::optional<Vec2> {
        if (sprite == "Sprites/Coin") return Vec2{96, 64};
        return std::nullopt;
    });
    SceneObject& object = engine.createObject("Coin");
    object.setSize({10, 10});
    auto& image = object.addComponent<Image>("Sprites/Coin");
    EXPECT_TRUE(image.setNativeSize());
    EXPECT_EQ(object.rectSize(), (Vec2{96, 64}));
    testsupport::LogCapture log;
    image.setSprite("Sprites/Missing");
    EXPECT_FALSE(image.setNativeSize());
    EXPECT_EQ(object.rectSize(), (Vec2{96, 64})) << "an unknown sprite keeps the size";
    EXPECT_TRUE(log.contains("Sprites/Missing"));
    // The lookup is static; left in place it would answer for images in later tests.
    Image::setSpriteSizeLookup({});

    // Fill is kept in 0..1: 1.5 is stored as 1 and -0.5 as 0.
    image.setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
    image.setFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0);
}
