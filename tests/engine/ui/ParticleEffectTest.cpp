// The particle stand-in: plays when shown, spreads and fades, and ends after its duration.
#include <gtest/gtest.h>

#include "engine/ui/ParticleEffect.h"
#include "tests/engine/ui/RecordingRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

// Steps a particle effect through its life with the fixture's clock and checks its state, its
// particles and its draw calls. A single run ends by itself, while a looping one lasts until its
// object is hidden.
TEST_F(EngineTest, ParticleEffectFadesOutAndEndsAfterItsDuration) {
    SceneObject& object = engine.createObject("Ribbons");
    auto& effect = object.addComponent<ParticleEffect>();
    effect.setDuration(0.5);
    effect.setParticleCount(4);
    effect.setSprite("Sprites/Star");
    ASSERT_TRUE(effect.isPlaying()) << "shown effects play";

    // Half of the 0.5 s duration, so alpha has fallen to about 0.5.
    advance(0.25);
    const auto half = effect.particles();
    ASSERT_EQ(half.size(), 4u);
    EXPECT_NEAR(half[0].alpha, 0.5f, 0.05f);
    EXPECT_GT(distance({half[0].center.x, half[0].center.y, 0}, {540, 960, 0}), 40.0f);
    RecordingRenderer renderer;
    effect.render(renderer);
    EXPECT_EQ(renderer.calls.size(), 4u);

    // 0.25 + 0.3 = 0.55 s, just past the end.
    advance(0.3);
    EXPECT_FALSE(effect.isPlaying());
    EXPECT_TRUE(effect.particles().empty());

    effect.setLooping(true);
    effect.play();
    // Two seconds span four durations, so elapsed must wrap to stay below 0.5.
    advance(2);
    EXPECT_TRUE(effect.isPlaying()) << "a looping effect keeps going";
    EXPECT_LT(effect.elapsed(), 0.5);
    object.setActive(false);
    EXPECT_FALSE(effect.isPlaying());
}
