// Routines are resumed in start order; stops requested while one runs take effect after it suspends.
#include "engine/routine/RoutineRunner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Keeps suspended coroutines in start order and resumes the due ones in a single pass per frame.
// Stopping only marks an entry; sweep() later removes marked entries and destroys their frames,
// and it holds back while a routine is running, because a running coroutine must not be destroyed.
// Running routines may therefore start or stop others, or themselves. After each resume the time
// and frame are stamped on the promise, and ready() measures the next wait from them.
const Logger& log() {
    static const Logger logger{"RoutineRunner"};
    return logger;
}

// Seconds waits resume at the first frame whose time has reached the end of the wait;
// the tolerance absorbs the rounding of summed frame lengths.
constexpr double kTimeTolerance = 1e-6;

}  // namespace

RoutineRunner::~RoutineRunner() { stopAll(); sweep(); }

// Whether there was an owner is recorded now, because an expired weak pointer later looks the same
// as one that was never set. An empty routine returns 0, which is never a real id since ids count
// from 1.
RoutineId RoutineRunner::start(Routine routine, std::weak_ptr<Component> owner) {
    const bool owned = !owner.expired();
    Entry entry{_nextId++, routine.release(), std::move(owner), owned};
    if (!entry.handle) return 0;
    const RoutineId id = entry.id;
    _entries.push_back(entry);
    // The vector may grow while the routine runs, so resume by id, not by reference.
    if (!resume(_entries.back())) {
        for (auto& e : _entries)
            if (e.id == id) e.stopped = true;
    }
    sweep();
    return id;
}

void RoutineRunner::stop(RoutineId id) {
    for (auto& entry : _entries)
        if (entry.id == id) entry.stopped = true;
    sweep();
}

// Also stops entries whose owner has already expired; routines started without an owner are left
// alone.
void RoutineRunner::stopOwner(const Component* owner) {
    for (auto& entry : _entries) {
        auto locked = entry.owner.lock();
        if (entry.owned && (!locked || locked.get() == owner)) entry.stopped = true;
    }
    sweep();
}

void RoutineRunner::stopAll() {
    for (auto& entry : _entries) entry.stopped = true;
    sweep();
}

bool RoutineRunner::running(RoutineId id) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [id](const Entry& e) { return e.id == id && !e.stopped; });
}

bool RoutineRunner::ownerGone(const Entry& entry) const {
    if (!entry.owned) return false;
    auto owner = entry.owner.lock();
    return !owner || owner->isDestroyed() || !owner->object().activeInHierarchy();
}

// A 0.3 second wait begun at time 2.0 is due once time reaches 2.3, give or take the tolerance. A
// frame wait needs a higher frame count, so one begun during this frame's updates is not over in
// the same frame's pass. An empty condition counts as met.
bool RoutineRunner::ready(const Entry& entry) const {
    const auto& promise = entry.handle.promise();
    switch (promise.wait.kind) {
        case Wait::Kind::None: return true;
        case Wait::Kind::Seconds:
            return _time.time + kTimeTolerance >= promise.waitStartedAt + promise.wait.seconds;
        case Wait::Kind::Frame: return _time.frameCount > promise.waitStartedFrame;
        case Wait::Kind::Until: return !promise.wait.condition || promise.wait.condition();
    }
    return true;
}

bool RoutineRunner::resume(Entry& entry) {
    // Copied out first, since the routine may start others and make the vector reallocate, which
    // leaves `entry` dangling.
    Routine::Handle handle = entry.handle;
    ++_resuming;
    // Cleared so that a finished wait cannot be mistaken for the next one.
    handle.promise().wait = {};
    handle.resume();
    --_resuming;
    auto& promise = handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            log().line("a routine failed and was stopped: ", e.what());
        } catch (...) {
            log().line("a routine failed and was stopped");
        }
        return false;
    }
    if (handle.done()) return false;
    // A wait counts from this frame's time, not from when the last one was due: with 0.2 second
    // frames, two 0.3 second waits from 0 end at 0.4 and 0.8.
    promise.waitStartedAt = _time.time;
    promise.waitStartedFrame = _time.frameCount;
    return true;
}

void RoutineRunner::resumeDue() {
    // Only routines that existed when the pass began are resumed in it.
    std::vector<RoutineId> ids;
    ids.reserve(_entries.size());
    for (const auto& entry : _entries) ids.push_back(entry.id);
    for (RoutineId id : ids) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == _entries.end() || it->stopped) continue;
        if (ownerGone(*it)) {
            it->stopped = true;
            continue;
        }
        if (!ready(*it)) continue;
        Entry& entry = *it;
        // While the routine runs, entries are only appended, as sweep() erases nothing then, so
        // the index stays right even where iterators and references do not.
        const size_t index = static_cast<size_t>(it - _entries.begin());
        const bool alive = resume(entry);
        if (!alive) _entries[index].stopped = true;
    }
    sweep();
}

void RoutineRunner::sweep() {
    if (_resuming > 0) return;
    // Handles are gathered first and destroyed after the erase, so a destructor that calls back
    // into the runner finds the list whole and without these entries.
    std::vector<Routine::Handle> finished;
    std::erase_if(_entries, [&](const Entry& e) {
        if (e.stopped) finished.push_back(e.handle);
        return e.stopped;
    });
    // Destroying a frame runs its locals' destructors, which may stop other routines.
    for (auto handle : finished) handle.destroy();
}

// A 0.5 second wait begun at 2.0 gives 0.3 when the time is 2.2; an overdue one gives 0, not a
// negative number.
std::optional<double> RoutineRunner::nextWake() const {
    std::optional<double> earliest;
    for (const Entry& entry : _entries) {
        if (entry.stopped) continue;
        const auto& promise = entry.handle.promise();
        const double wake = promise.wait.kind == Wait::Kind::Seconds
                                ? std::max(0.0, promise.waitStartedAt + promise.wait.seconds - _time.time)
                                : 0.0;
        if (!earliest || wake < *earliest) earliest = wake;
    }
    return earliest;
}

}  // namespace engine
