// Handle calls reach the tween only while it still exists and is not over.
#include "engine/tween/TweenHandle.h"

namespace engine {

// Configuration and playback control share one gate that locks the weak pointer and runs a lambda
// on the tween. The lock holds a share of ownership for the whole call, so the tween cannot be
// freed while finish() is still running its callbacks. Once a tween has been stopped or finished,
// later calls change nothing, resume() included.
template <class Change>
TweenHandle& TweenHandle::change(Change&& apply) {
    if (auto tween = _tween.lock(); tween && !tween->isOver()) apply(*tween);
    return *this;
}

TweenHandle& TweenHandle::withEase(Ease ease) {
    return change([&](Tween& tween) { tween.setEase(ease); });
}

TweenHandle& TweenHandle::withDelay(double seconds) {
    return change([&](Tween& tween) { tween.setDelay(seconds); });
}

TweenHandle& TweenHandle::repeat(int count, LoopMode mode) {
    // setLoops takes a negative count as endless, so counts below 1 become 1 first: repeat(-1)
    // plays once instead of forever.
    return change([&](Tween& tween) { tween.setLoops(count < 1 ? 1 : count, mode); });
}

TweenHandle& TweenHandle::repeatForever(LoopMode mode) {
    return change([&](Tween& tween) { tween.setLoops(Tween::kEndless, mode); });
}

TweenHandle& TweenHandle::whenDone(std::function<void()> callback) {
    return change([&](Tween& tween) { tween.setCompletion(std::move(callback)); });
}

TweenHandle& TweenHandle::onProgress(std::function<void()> callback) {
    return change([&](Tween& tween) { tween.setUpdate(std::move(callback)); });
}

TweenHandle& TweenHandle::boundTo(SceneObject& object) {
    return change([&](Tween& tween) { tween.setLink(object); });
}

TweenHandle& TweenHandle::asDecoration() {
    return change([](Tween& tween) { tween.setMotion(Motion::Decoration); });
}

void TweenHandle::stop() {
    change([](Tween& tween) { tween.stop(); });
}

void TweenHandle::finish() {
    change([](Tween& tween) { tween.finish(); });
}

void TweenHandle::pause() {
    change([](Tween& tween) { tween.setPaused(true); });
}

void TweenHandle::resume() {
    change([](Tween& tween) { tween.setPaused(false); });
}

bool TweenHandle::isRunning() const {
    auto tween = _tween.lock();
    // An expired pointer and a tween that is over give the same answer.
    return tween && !tween->isOver();
}

bool TweenHandle::isPlaying() const {
    auto tween = _tween.lock();
    return tween && !tween->isOver() && !tween->isPaused();
}

}  // namespace engine
