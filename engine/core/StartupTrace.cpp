// Steps are few (a dozen), so a plain vector under a lock is enough.
#include "engine/core/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Collects timestamped steps and logs them once, each with the time since the step before it.
// enable sets the start time and has to come before the first mark, since marks are dropped until
// then. report closes the trace for good, so later marks are dropped too. All three work on one
// shared Trace under its mutex.
struct Trace {
    std::mutex mutex;
    bool enabled = false;
    bool reported = false;
    Clock::time_point start;
    std::vector<std::pair<std::string, Clock::time_point>> steps;
};

Trace& trace() {
    static Trace instance;
    return instance;
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

void StartupTrace::enable() {
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    t.enabled = true;
    t.start = Clock::now();
}

void StartupTrace::mark(std::string_view step) {
    Trace& t = trace();
    std::lock_guard lock(t.mutex);
    if (t.enabled && !t.reported) t.steps.emplace_back(std::string(step), Clock::now());
}

void StartupTrace::report() {
    Trace& t = trace();
    std::vector<std::pair<std::string, Clock::time_point>> steps;
    Clock::time_point start;
    {
        std::lock_guard lock(t.mutex);
        if (!t.enabled || t.reported) return;
        t.reported = true;
        // Moved out so that the logging below runs after the lock is released.
        steps = std::move(t.steps);
        start = t.start;
    }
    const Logger log{"Startup"};
    Clock::time_point previous = start;
    char text[32];
    for (const auto& [step, at] : steps) {
        std::snprintf(text, sizeof text, "%8.2f ms", millis(at - previous));
        log.line(text, "  ", step);
        previous = at;
    }
    // The total ends at the last mark, not at this call: marks at 5 and 12 ms print 5, 7 and a
    // total of 12.
    std::snprintf(text, sizeof text, "%8.2f ms", millis(previous - start));
    log.line(text, "  total");
}

}  // namespace engine
