// One timed animation: delay, duration, easing, loops and callbacks on a playhead that only game time moves.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Easing.h"

namespace engine {

// Whether the frame loop must show every frame of an animation, or only a few a second suffice (decoration).
enum class Motion { Needed, Decoration };

enum class LoopMode {
    Restart,       // every loop plays from the start values again
    BackAndForth,  // odd loops play backwards
};

class Tween : public std::enable_shared_from_this<Tween> {
public:
    static constexpr int kEndless = -1;

    explicit Tween(double duration);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    void setEase(Ease ease) { _ease = easeFunction(ease); }
    void setDelay(double seconds) { _delay = seconds > 0 ? seconds : 0; }
    // count < 0 (kEndless) repeats forever; 0 is taken as 1.
    void setLoops(int count, LoopMode mode);
    void setCompletion(std::function<void()> callback) { _onComplete = std::move(callback); }
    void setUpdate(std::function<void()> callback) { _onUpdate = std::move(callback); }
    // The tween stops, silently, once `link` is destroyed.
    void setLink(SceneObject& link);
    void setPaused(bool paused) { _paused = paused; }
    void setMotion(Motion motion) { _motion = motion; }
    Motion motion() const { return _motion; }

    // Runner side: moves the playhead by dt unless paused or over.
    void advance(double dt);
    // Jumps to the end values and runs the completion callback, then the tween is over.
    void finish();
    // Stops where it is; no callback.
    void stop() { _stopped = true; }

    bool isOver() const { return _stopped || _completed; }
    bool isPaused() const { return _paused; }
    bool hasStarted() const { return _begun; }
    bool isEndless() const { return _loops == kEndless; }
    // Delay plus every loop; endless tweens report one loop.
    double length() const;
    double duration() const { return _duration; }
    // Where the playhead stands, delay included: a tween driving several timings reads its own from here.
    double playhead() const { return _time; }

    // True when the tween writes to `object` or one of its components.
    virtual bool animates(const SceneObject& object) const;

    // Sequences own the tweens put into them; the runner then drops them.
    bool isNested() const { return _nested; }
    void markNested() { _nested = true; }

protected:
    void setDuration(double duration) { _duration = duration > 0 ? duration : 0; }

    // False once the animated object is gone; the tween then stops without touching it.
    virtual bool targetsAlive() const { return true; }
    virtual SceneObject* subject() const { return nullptr; }
    // Called once, when the delay has passed: read the start values here.
    virtual void begin() {}
    // Shows the eased fraction of one loop. `backwards` is set while a loop plays in reverse;
    // `quiet` asks for values only, without callbacks.
    virtual void render(float eased, bool backwards, bool quiet) = 0;
    // A new forward loop starts: nested steps get to run their callbacks again.
    virtual void onRewind() {}

private:
    friend class Sequence;

    // Puts the playhead at `time` (delay included), crossing loop ends on the way.
    void seek(double time, bool quiet);
    // Back to before the first loop, keeping the start values read by begin().
    void rewind();
    void renderLoop(std::int64_t loop, double fraction, bool quiet);
    bool loopRunsBackwards(std::int64_t loop) const { return _loopMode == LoopMode::BackAndForth && loop % 2 == 1; }
    bool linkAlive() const { return !_hasLink || static_cast<bool>(_link); }
    void complete(bool quiet);

    double _duration;
    double _delay = 0;
    EaseFunction _ease = easeFunction(kDefaultEase);  // looked up once, not at every frame
    int _loops = 1;
    LoopMode _loopMode = LoopMode::Restart;
    std::function<void()> _onComplete;
    std::function<void()> _onUpdate;
    Ref<SceneObject> _link;
    bool _hasLink = false;
    Motion _motion = Motion::Needed;

    double _time = 0;  // playhead, delay included
    std::int64_t _loop = 0;
    bool _begun = false;
    bool _completed = false;
    bool _stopped = false;
    bool _paused = false;
    bool _nested = false;
};

}  // namespace engine
