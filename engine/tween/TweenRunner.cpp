// The tween stage of the frame. Callbacks may start or stop tweens at any point, so every pass
// covers only the tweens that were there when it began, each held alive while it runs.
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/tween/Tween.h"

namespace engine {

void TweenRunner::advance(double dt) {
    ++_openPasses;
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The list only drops tweens once every pass is over, so this one outlives its turn without a count.
        Tween* tween = _tweens[i].get();
        if (!tween->isNested()) tween->advance(dt);
    }
    endPass();
}

void TweenRunner::play(std::shared_ptr<Tween> tween) {
    if (tween) _tweens.push_back(std::move(tween));
}

void TweenRunner::stopTweensOf(const SceneObject& object, bool finish) {
    ++_openPasses;
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tween> tween = _tweens[i];
        if (tween->isNested() || tween->isOver() || !tween->animates(object)) continue;
        if (finish) tween->finish();
        tween->stop();
    }
    endPass();
}

void TweenRunner::stopAll() {
    ++_openPasses;
    for (const auto& tween : _tweens) tween->stop();
    endPass();
}

std::size_t TweenRunner::runningCount() const {
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& tween) {
        return !tween->isNested() && !tween->isOver();
    }));
}

bool TweenRunner::runs(Motion motion) const {
    return std::any_of(_tweens.begin(), _tweens.end(), [motion](const auto& tween) {
        return !tween->isNested() && !tween->isOver() && tween->motion() == motion;
    });
}

void TweenRunner::endPass() {
    if (--_openPasses > 0) return;
    std::erase_if(_tweens, [](const auto& tween) { return tween->isNested() || tween->isOver(); });
}

}  // namespace engine
