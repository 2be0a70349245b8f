// What callers keep of a tween: configure it right after making it, stop or finish it later.
// Every call is harmless once the tween is over.
#pragma once

#include <functional>
#include <memory>

#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : _tween(std::move(tween)) {}

    TweenHandle& withEase(Ease ease);
    TweenHandle& withDelay(double seconds);
    TweenHandle& repeat(int count, LoopMode mode = LoopMode::Restart);
    TweenHandle& repeatForever(LoopMode mode = LoopMode::Restart);
    TweenHandle& whenDone(std::function<void()> callback);
    TweenHandle& onProgress(std::function<void()> callback);  // after every frame's new values
    TweenHandle& boundTo(SceneObject& object);                // stops, silently, once `object` is destroyed
    TweenHandle& asDecoration();                              // the idle loop may show it at a few frames a second

    // Stops where it is, no callback.
    void stop();
    // Jumps to the end values and runs the completion callback.
    void finish();
    void pause();
    void resume();

    // Not yet finished nor stopped (paused tweens count as running).
    bool isRunning() const;
    // Running and not paused.
    bool isPlaying() const;

    std::shared_ptr<Tween> tween() const { return _tween.lock(); }

private:
    template <class Change>
    TweenHandle& change(Change&& apply);

    std::weak_ptr<Tween> _tween;
};

}  // namespace engine
