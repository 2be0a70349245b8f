// Component conveniences that forward to the engine's runners with this component as owner.
#include "engine/scene/Component.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Forwards a component's requests to its engine's scheduler, routine runner and lifecycle, naming
// the component as owner so that its work can be cancelled together. It must be attached to an
// object first, because engine() goes through _object.
Engine& Component::engine() const { return _object->engine(); }

void Component::setEnabled(bool enabled) {
    if (_enabled == enabled || _destroyed) return;
    _enabled = enabled;
    engine().lifecycle().componentEnabledChanged(*this);
}

void Component::onUpdate(double) {
    // Drops this instance at the next rebuild, while hookMissing forces that rebuild and covers
    // later instances of the kind.
    _lacksUpdate = true;
    engine().frameWalk().hookMissing(*this, FrameWalk::Stage::Update);
}

void Component::onLateUpdate(double) {
    _lacksLateUpdate = true;
    engine().frameWalk().hookMissing(*this, FrameWalk::Stage::LateUpdate);
}

bool Component::isActiveAndEnabled() const {
    return !_destroyed && _enabled && _object && _object->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
    // An inactive or disabled component gets 0 back, and the routine is never handed to the
    // runner.
    if (!isActiveAndEnabled()) return 0;
    return engine().routines().start(std::move(routine), weak_from_this());
}

void Component::stopRoutine(RoutineId id) { engine().routines().stop(id); }

void Component::stopAllRoutines() { engine().routines().stopOwner(this); }

TimerId Component::invoke(double seconds, std::function<void()> fn) {
    // Unlike startRoutine, this accepts calls from an inactive component, and
    // Lifecycle::deactivate leaves the timer in place; teardown cancels it.
    return engine().scheduler().after(seconds, std::move(fn), weak_from_this());
}

TimerId Component::invokeRepeating(double firstDelay, double period, std::function<void()> fn) {
    return engine().scheduler().every(firstDelay, period, std::move(fn), weak_from_this());
}

void Component::cancelInvoke(TimerId id) { engine().scheduler().cancel(id); }

void Component::cancelAllInvokes() { engine().scheduler().cancelOwner(weak_from_this()); }

}  // namespace engine
