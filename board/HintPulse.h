// The hint's pulse: one endless beat whose scale all tiles of the hint group share.
#pragma once

#include <memory>
#include <vector>

#include "board/Brixel_Cell.h"
#include "engine/scene/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace board {

class HintPulse {
public:
    static constexpr float kPeak = 1.08f;
    static constexpr double kHalfBeat = 0.5;

    HintPulse() = default;
    HintPulse(const HintPulse&) = delete;
    HintPulse& operator=(const HintPulse&) = delete;
    ~HintPulse() { stop(); }

    // The scale `seconds` into a beat: out to the peak, then back to 1, each half eased as a scale tween is.
    static float scaleAt(double seconds);

    // The tiles that pulsed so far stop; `tiles` start from scale 1 on a beat of `owner`'s, which ends with
    // `owner` or once every tile is gone.
    void start(engine::SceneObject& owner, const std::vector<engine::Ref<Brixel_Cell>>& tiles);
    // The tiles still there go back to scale 1, so none is left swollen mid-beat.
    void stop();
    bool running() const { return _beat.isRunning(); }

private:
    // A tile as the beat reaches it every frame: the weak handle says whether it lives, without locking it.
    struct Pulsing {
        std::weak_ptr<engine::SceneObject> handle;
        engine::SceneObject* object;
    };
    void show(float seconds);

    std::vector<Pulsing> _tiles;
    engine::TweenHandle _beat;
};

}  // namespace board
