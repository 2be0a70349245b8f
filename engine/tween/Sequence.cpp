// Moves a playhead over the steps in start order, so a step passed over in one large frame still ends.
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"

namespace engine {
namespace {

const Logger& log() {
    static const Logger logger{"Sequence"};
    return logger;
}

}  // namespace

Sequence::Sequence() : Tween(0) { setEase(Ease::Linear); }

bool Sequence::open() const {
    if (!hasStarted()) return true;
    log().line("steps added after the sequence started are ignored");
    return false;
}

bool Sequence::accepts(const std::shared_ptr<Tween>& tween) const {
    if (!tween || !open()) return false;
    if (tween.get() == this || tween->isNested() || tween->hasStarted() || tween->isOver()) {
        log().line("a tween that already runs elsewhere cannot become a step");
        return false;
    }
    if (tween->isEndless()) {
        log().line("an endless tween cannot be a step");
        return false;
    }
    return true;
}

void Sequence::place(Step step) {
    _end = std::max(_end, step.end);
    setDuration(std::max(duration(), step.end));
    auto at = std::upper_bound(_steps.begin(), _steps.end(), step.start,
                               [](double start, const Step& other) { return start < other.start; });
    _steps.insert(at, std::move(step));
}

void Sequence::append(std::shared_ptr<Tween> tween) {
    if (!accepts(tween)) return;
    tween->markNested();
    _lastStart = _end;
    const double length = tween->length();
    place({_end, _end + length, std::move(tween), {}, false});
}

void Sequence::join(std::shared_ptr<Tween> tween) {
    if (!accepts(tween)) return;
    tween->markNested();
    const double length = tween->length();
    place({_lastStart, _lastStart + length, std::move(tween), {}, false});
}

void Sequence::insert(double time, std::shared_ptr<Tween> tween) {
    if (!accepts(tween)) return;
    tween->markNested();
    time = std::max(0.0, time);
    const double length = tween->length();
    place({time, time + length, std::move(tween), {}, false});
}

void Sequence::appendInterval(double seconds) {
    if (!open() || seconds <= 0) return;
    _lastStart = _end;
    _end += seconds;
    setDuration(std::max(duration(), _end));
}

void Sequence::appendCall(std::function<void()> call) {
    if (!open()) return;
    _lastStart = _end;
    place({_end, _end, nullptr, std::move(call), false});
}

void Sequence::insertCall(double time, std::function<void()> call) {
    if (!open()) return;
    time = std::max(0.0, time);
    place({time, time, nullptr, std::move(call), false});
}

bool Sequence::animates(const SceneObject& object) const {
    return std::any_of(_steps.begin(), _steps.end(),
                       [&](const Step& step) { return step.tween && step.tween->animates(object); });
}

bool Sequence::targetsAlive() const {
    // Only when every animated step has lost its target is there nothing left to play for.
    bool anyTween = false;
    for (const Step& step : _steps) {
        if (!step.tween) continue;
        anyTween = true;
        if (step.tween->linkAlive() && step.tween->targetsAlive()) return true;
    }
    return !anyTween;
}

void Sequence::render(float eased, bool backwards, bool quiet) {
    const bool atEnd = eased >= 1;
    const double playhead = atEnd ? duration() : std::max(0.0, static_cast<double>(eased) * duration());
    if (backwards) {
        // Playing back: values only, last step first.
        for (auto step = _steps.rbegin(); step != _steps.rend(); ++step)
            if (step->tween && step->tween->hasStarted())
                step->tween->seek(std::clamp(playhead - step->start, 0.0, step->tween->length()), true);
        _playhead = playhead;
        return;
    }
    // A long frame stops at every step start and end it passes, earliest first, so things happen in the order
    // of their times (steps are never added once the sequence runs, so each search sees the same steps).
    for (double from = _playhead;;) {
        double next = playhead;
        for (const Step& step : _steps) {
            if (step.start > from && step.start < next) next = step.start;
            if (step.end > from && step.end < next) next = step.end;
        }
        if (next == playhead) break;
        playTo(next, false, quiet);
        from = next;
    }
    playTo(playhead, atEnd, quiet);
    _playhead = playhead;
}

void Sequence::playTo(double playhead, bool atEnd, bool quiet) {
    // Indexes, not iterators: steps are never added once the sequence runs, but calls may do anything else.
    for (size_t i = 0; i < _steps.size(); ++i) {
        Step& step = _steps[i];
        if (!atEnd && playhead < step.start) break;
        if (step.tween) {
            if (step.tween->isOver()) continue;
            step.tween->seek(atEnd || playhead >= step.end ? step.tween->length() : playhead - step.start, quiet);
        } else if (!step.called) {
            step.called = true;
            if (!quiet && step.call) {
                try {
                    step.call();
                } catch (const std::exception& e) {
                    log().line("a step call failed: ", e.what());
                }
            }
        }
    }
}

void Sequence::onRewind() {
    _playhead = 0;
    for (Step& step : _steps) {
        step.called = false;
        if (step.tween) step.tween->rewind();
    }
}

}  // namespace engine
