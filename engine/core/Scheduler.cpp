// Timers are few (tens), so a flat vector scanned per frame beats a heap in clarity and speed.
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Contained.h"

namespace engine {
namespace {

bool isEmpty(const std::weak_ptr<const void>& owner) {
    const std::weak_ptr<const void> none;
    return !owner.owner_before(none) && !none.owner_before(owner);
}

const Logger& log() {
    static const Logger logger{"Scheduler"};
    return logger;
}

// Frame lengths summed in floating point drift by a hair; due times within it count as reached.
constexpr double kTimeTolerance = 1e-6;

bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

TimerId Scheduler::add(double due, double period, std::function<void()> fn, std::weak_ptr<const void> owner) {
    const bool owned = !isEmpty(owner);
    const TimerId id = _nextId++;
    _timers.push_back({id, due, period, std::move(fn), std::move(owner), owned});
    _earliest = std::min(_earliest, due);
    return id;
}

TimerId Scheduler::after(double seconds, std::function<void()> fn, std::weak_ptr<const void> owner) {
    return add(_now + std::max(0.0, seconds), 0, std::move(fn), std::move(owner));
}

TimerId Scheduler::every(double firstDelay, double period, std::function<void()> fn,
                         std::weak_ptr<const void> owner) {
    // A period of zero would run the call thousands of times in one frame.
    if (!(period > 0) || !std::isfinite(period)) {
        log().line("refused a repeating call with period ", period, ": it must be a positive number of seconds");
        return 0;
    }
    return add(_now + std::max(0.0, firstDelay), period, std::move(fn), std::move(owner));
}

void Scheduler::cancel(TimerId id) {
    std::erase_if(_timers, [id](const Timer& timer) { return timer.id == id; });
}

void Scheduler::cancelOwner(const std::weak_ptr<const void>& owner) {
    std::erase_if(_timers, [&](const Timer& timer) { return timer.owned && sameOwner(timer.owner, owner); });
}

bool Scheduler::pending(TimerId id) const {
    return std::any_of(_timers.begin(), _timers.end(), [id](const Timer& timer) { return timer.id == id; });
}

void Scheduler::advance(double seconds) {
    _now += seconds;
    if (_earliest > _now + kTimeTolerance) return;
    // Only timers that existed when the pass began run in it; each fires as often as it came due.
    const TimerId lastAtStart = _nextId;
    while (true) {
        auto next = _timers.end();
        for (auto it = _timers.begin(); it != _timers.end(); ++it) {
            if (it->id >= lastAtStart || it->due > _now + kTimeTolerance) continue;
            if (next == _timers.end() || it->due < next->due || (it->due == next->due && it->id < next->id))
                next = it;
        }
        if (next == _timers.end()) break;
        if (next->owned && next->owner.expired()) {
            _timers.erase(next);
            continue;
        }
        std::function<void()> fn;
        if (next->period > 0) {
            next->due += next->period;
            fn = next->fn;  // the timer stays; the callback may cancel it
        } else {
            fn = std::move(next->fn);
            _timers.erase(next);
        }
        runContained(log(), "an invocation", fn);
    }
    _earliest = std::numeric_limits<double>::infinity();
    for (const Timer& timer : _timers) _earliest = std::min(_earliest, timer.due);
}

std::optional<double> Scheduler::nextDue() const {
    std::optional<double> earliest;
    for (const Timer& timer : _timers)
        if (!earliest || timer.due < *earliest) earliest = timer.due;
    if (!earliest) return std::nullopt;
    return std::max(0.0, *earliest - _now);
}

}  // namespace engine
