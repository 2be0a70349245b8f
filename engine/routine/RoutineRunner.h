// Owns the suspended routines and resumes those whose wait is over, once a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameTime.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

class RoutineRunner {
public:
    explicit RoutineRunner(const GameTime& time) : _time(time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine to its first wait. With an owner it stops when the owner is destroyed or inactive.
    RoutineId start(Routine routine, std::weak_ptr<Component> owner);
    void stop(RoutineId id);
    void stopOwner(const Component* owner);
    void stopAll();
    bool running(RoutineId id) const;
    size_t size() const { return _entries.size(); }
    // Game seconds until the earliest routine may resume: 0 for one waiting a frame or on a condition
    // (checked every frame); nothing when no routine waits.
    std::optional<double> nextWake() const;

    // Called by the frame loop after the updates.
    void resumeDue();

private:
    struct Entry {
        RoutineId id;
        Routine::Handle handle;
        std::weak_ptr<Component> owner;
        bool owned;
        bool stopped = false;
    };

    bool ready(const Entry& entry) const;
    bool ownerGone(const Entry& entry) const;
    // Resumes the routine; false once it has finished.
    bool resume(Entry& entry);
    void sweep();

    const GameTime& _time;
    std::vector<Entry> _entries;
    RoutineId _nextId = 1;
    int _resuming = 0;
};

}  // namespace engine
