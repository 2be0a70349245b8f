// Base of every behaviour attached to a scene object, with the lifecycle hooks the frame loop calls.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Scheduler.h"
#include "engine/routine/Routine.h"

namespace engine {

class Engine;
class SceneObject;

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *_object; }
    Engine& engine() const;

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return _destroyed; }

    // Runs the routine now up to its first wait; it stops when this component goes away or its object is deactivated.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // Delayed and repeating calls on game time, dropped once this component is destroyed.
    TimerId invoke(double seconds, std::function<void()> fn);
    TimerId invokeRepeating(double firstDelay, double period, std::function<void()> fn);
    void cancelInvoke(TimerId id);
    void cancelAllInvokes();

protected:
    Component() = default;
    // For a kind that never has per-frame hooks: left out of the frame walk from the start, even while disabled
    // (a disabled component is never called, so the walk would otherwise keep it listed).
    void withoutFrameHooks() { _lacksUpdate = _lacksLateUpdate = true; }

    // Lifecycle, in this order: created → enabled → started (once, before the first update) → updates
    // → disabled → destroyed. Created and enabled run when the object is first active.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // Overrides never call these two: reaching them tells the frame walk to leave the component out.
    virtual void onUpdate(double dt);
    virtual void onLateUpdate(double dt);
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class Engine;
    friend class FrameWalk;

    // Whether the frame walk's update lists may hold it: removing one that is not changes none of them.
    bool mayBeWalked() const { return !_lacksUpdate || !_lacksLateUpdate; }

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _enableNotified = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    bool _lacksUpdate = false;
    bool _lacksLateUpdate = false;
};

}  // namespace engine
