// The wobble as one sequence bound to its target, so a destroyed button stops it silently.
#include "engagement/common/Wobble.h"

#include "engine/tween/Tweens.h"

namespace Voltrel::Engagement {

// Runs up to two sequences side by side on one target, a swing and an optional swell.
void Wobble(engine::SceneObject& target, float restingScale, std::function<void()> done) {
    constexpr double kStep = 0.1;
    constexpr int kSwings = 10;
    engine::SequenceHandle swing = engine::makeSequence(target.engine().tweens());
    swing.then(engine::rotateZ(target, 5, kStep));
    // The swing stands at 5° here, so even steps go to −5° and the last, i = 9, ends at 5° again.
    for (int i = 0; i < kSwings; ++i) swing.then(engine::rotateZ(target, i % 2 == 0 ? -5.0f : 5.0f, kStep));
    swing.then(engine::rotateZ(target, 0, kStep));
    // Tied to the swing, which takes 0.1 + 1.0 + 0.1 = 1.2 s and so outlasts the 0.8 s swell.
    if (done) swing.thenCall(std::move(done));
    swing.boundTo(target).asDecoration();
    if (restingScale <= 0) return;
    engine::SequenceHandle swell = engine::makeSequence(target.engine().tweens());
    swell.then(engine::scaleTo(target, 1.5f * restingScale, 0.5)).then(engine::scaleTo(target, restingScale, 0.3));
    swell.boundTo(target).asDecoration();
}

}  // namespace Voltrel::Engagement
