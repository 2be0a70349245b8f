// The playhead: every tween kind and sequences share this timing, so end values and loops behave alike.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"

namespace engine {
namespace {

const Logger& log() {
    static const Logger logger{"Tween"};
    return logger;
}

// A failing callback must not take the rest of the frame's tweens down with it. Callers test for a callback
// first: most tweens have none, and this runs for every tween every frame.
void runGuarded(const std::function<void()>& callback, const char* what) {
    try {
        callback();
    } catch (const std::exception& e) {
        log().line("a ", what, " callback failed: ", e.what());
    }
}

}  // namespace

Tween::Tween(double duration) { setDuration(duration); }

void Tween::setLoops(int count, LoopMode mode) {
    _loops = count < 0 ? kEndless : (count == 0 ? 1 : count);
    _loopMode = mode;
}

void Tween::setLink(SceneObject& link) {
    _link = &link;
    _hasLink = true;
}

double Tween::length() const { return _delay + _duration * (isEndless() ? 1 : _loops); }

bool Tween::animates(const SceneObject& object) const {
    const SceneObject* target = subject();
    return target && target == &object;
}

void Tween::advance(double dt) {
    if (isOver() || _paused) return;
    seek(_time + dt, false);
}

void Tween::finish() {
    if (isOver()) return;
    if (!isEndless()) {
        seek(length(), false);
        return;
    }
    // An endless tween ends where its current loop would end.
    if (!linkAlive() || !targetsAlive()) {
        _stopped = true;
        return;
    }
    if (!_begun) {
        _begun = true;
        begin();
    }
    renderLoop(_loop, 1, false);
    complete(false);
}

void Tween::seek(double time, bool quiet) {
    if (_stopped) return;
    if (!linkAlive() || !targetsAlive()) {
        _stopped = true;
        return;
    }
    _time = time;
    if (time < _delay) return;
    if (!_begun) {
        _begun = true;
        begin();
    }

    // Where the playhead lands: which loop, and how far into it.
    const bool atEnd = !isEndless() && time >= length();
    std::int64_t loop = _loop;
    double fraction = 1;
    if (atEnd) {
        loop = _loops - 1;
    } else if (_duration > 0) {
        const double local = time - _delay;
        loop = static_cast<std::int64_t>(std::floor(local / _duration));
        fraction = std::clamp((local - static_cast<double>(loop) * _duration) / _duration, 0.0, 1.0);
        if (!isEndless() && loop >= _loops) loop = _loops - 1;
    }

    // Every loop passed over shows its end, so nested steps and their callbacks are never skipped.
    while (_loop < loop && !_stopped) {
        renderLoop(_loop, 1, quiet);
        ++_loop;
        if (!loopRunsBackwards(_loop)) onRewind();
    }
    if (_stopped) return;
    _loop = loop;
    renderLoop(loop, fraction, quiet);
    if (!quiet && _onUpdate) runGuarded(_onUpdate, "update");
    if (atEnd) complete(quiet);
}

void Tween::rewind() {
    _time = 0;
    _loop = 0;
    _completed = false;
    onRewind();
}

void Tween::renderLoop(std::int64_t loop, double fraction, bool quiet) {
    const bool backwards = loopRunsBackwards(loop);
    const float position = static_cast<float>(backwards ? 1 - fraction : fraction);
    render(_ease(position), backwards, quiet);
}

void Tween::complete(bool quiet) {
    if (_completed) return;
    _completed = true;
    if (!quiet && _onComplete) runGuarded(_onComplete, "completion");
}

}  // namespace engine
