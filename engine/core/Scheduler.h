// Delayed and repeating invocations on game time, optionally tied to an owner's lifetime.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

using TimerId = std::uint64_t;

class Scheduler {
public:
    // Runs fn once `seconds` of game time from now. With an owner, fn is dropped once the owner is gone.
    TimerId after(double seconds, std::function<void()> fn, std::weak_ptr<const void> owner = {});
    // Runs fn after `firstDelay`, then every `period` seconds; overshoot carries into the next period. A period
    // that is not a positive number is refused with a log line (returns 0, no timer). A throwing fn is logged.
    TimerId every(double firstDelay, double period, std::function<void()> fn, std::weak_ptr<const void> owner = {});
    void cancel(TimerId id);
    // Cancels every timer of this owner.
    void cancelOwner(const std::weak_ptr<const void>& owner);
    bool pending(TimerId id) const;

    // Called by the frame loop; runs what has come due, in due order, ties in creation order.
    void advance(double seconds);
    double now() const { return _now; }
    size_t size() const { return _timers.size(); }
    // Game seconds until the earliest timer is due (0 when one is overdue); nothing when no timer waits.
    std::optional<double> nextDue() const;

private:
    struct Timer {
        TimerId id;
        double due;
        double period;  // 0: once
        std::function<void()> fn;
        std::weak_ptr<const void> owner;
        bool owned;
    };

    TimerId add(double due, double period, std::function<void()> fn, std::weak_ptr<const void> owner);

    std::vector<Timer> _timers;
    double _now = 0;
    // No timer is due before this (cancelling leaves it low, which costs one scan): idle frames skip the scan.
    double _earliest = std::numeric_limits<double>::infinity();
    TimerId _nextId = 1;
};

}  // namespace engine
