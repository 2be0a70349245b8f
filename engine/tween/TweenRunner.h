// Plays every running tween once per frame, after routines and before late updates.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class TweenRunner {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    void advance(double dt);
    // Plays from the next tween stage on; a tween added during a stage waits for the next frame.
    void play(std::shared_ptr<Tween> tween);
    // Every tween that animates `object` or one of its components (sequences included); with
    // `finish` they jump to their end values and run their completion callbacks first.
    void stopTweensOf(const SceneObject& object, bool finish = false);
    void stopAll();
    // Tweens still playing or waiting for their delay (sequence steps are counted with their sequence).
    std::size_t runningCount() const;
    // True while a tween of that motion plays or waits for its delay.
    bool runs(Motion motion) const;

private:
    // Passes may nest (a completion callback stops other tweens); the list shrinks only when none is open.
    void endPass();

    std::vector<std::shared_ptr<Tween>> _tweens;
    int _openPasses = 0;
};

}  // namespace engine
