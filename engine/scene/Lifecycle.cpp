// Hook failures are logged and contained: one broken component must not stop a scene from loading.
#include "engine/scene/Lifecycle.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/runtime/Engine.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Takes components through their hooks, with flags on each component so that repeated calls do not
// repeat a hook. Activating, adding or enabling leads to bringUp, which queues the start that
// runPendingStarts runs later; deactivating, disabling and tearing down lead to bringDown. While a
// batch is open, activation waits in _batched until the outermost endBatch. Both queues hold weak
// references, so whatever dies while waiting is skipped.
const Logger& log() {
    static const Logger logger{"Lifecycle"};
    return logger;
}

template <class Hook>
void guarded(Component& component, const char* what, Hook&& hook) {
    try {
        hook();
    } catch (const std::exception& e) {
        log().line(what, " failed on '", component.object().name(), "': ", e.what());
    }
}

template <class Visit>
void preOrder(SceneObject& root, Visit&& visit) {
    // The node is visited before its children are copied, so children added by its own hooks are
    // visited too.
    visit(root);
    // Copy: hooks may add or remove children.
    const auto children = root.children();
    for (const auto& child : children) preOrder(*child, visit);
}

}  // namespace

void Lifecycle::endBatch() {
    if (--_batchDepth > 0) return;
    // Take the list before activating: a hook may open a batch of its own and add to _batched
    // during the loop.
    auto batched = std::move(_batched);
    _batched.clear();
    for (auto& weak : batched)
        if (auto root = weak.lock(); root && !root->isDestroyed() && root->activeInHierarchy()) activate(*root);
}

void Lifecycle::bringUp(Component& component) {
    if (component._destroyed) return;
    if (!component._created) {
        // Set before the hook runs, so neither a nested call nor an exception makes onCreate run
        // twice.
        component._created = true;
        guarded(component, "onCreate", [&] { component.onCreate(); });
    }
    // Checked again because onCreate may have destroyed or disabled the component. One that is
    // disabled from the outset is created here but gets no onEnable yet.
    if (component._destroyed || !component._enabled || component._enableNotified) return;
    if (!component.object().activeInHierarchy()) return;
    component._enableNotified = true;
    guarded(component, "onEnable", [&] { component.onEnable(); });
    // _started is never cleared here, so enabling again repeats onEnable but not onStart.
    if (!component._started && !component._startQueued) {
        component._startQueued = true;
        _startQueue.push_back(component.weak_from_this());
    }
}

void Lifecycle::bringDown(Component& component) {
    // Pairs onDisable with an earlier onEnable, which also lets tearDown call this a second time
    // without effect.
    if (!component._enableNotified) return;
    component._enableNotified = false;
    guarded(component, "onDisable", [&] { component.onDisable(); });
}

void Lifecycle::activate(SceneObject& root) {
    if (_batchDepth > 0) {
        _batched.push_back(root.weak_from_this());
        return;
    }
    preOrder(root, [&](SceneObject& node) {
        if (!node.activeInHierarchy()) return;
        const auto components = node.components();
        for (const auto& component : components) bringUp(*component);
    });
}

void Lifecycle::deactivate(SceneObject& root) {
    preOrder(root, [&](SceneObject& node) {
        const auto components = node.components();
        for (const auto& component : components) {
            bringDown(*component);
            // Done here because bringDown does not stop routines: disabling a component alone
            // leaves them with the runner.
            _routines.stopOwner(component.get());
        }
    });
}

void Lifecycle::componentAdded(Component& component) {
    if (!component.object().activeInHierarchy()) return;
    if (_batchDepth > 0) {
        // Queues the object, not the component. Three components added in one batch queue it three
        // times, and the flags in bringUp keep the later passes from repeating hooks.
        _batched.push_back(component.object().weak_from_this());
        return;
    }
    bringUp(component);
}

void Lifecycle::componentEnabledChanged(Component& component) {
    if (!component.object().activeInHierarchy() || _batchDepth > 0) return;
    if (component._enabled) bringUp(component);
    else bringDown(component);
}

void Lifecycle::tearDown(Component& component) {
    if (component._destroyed) return;
    bringDown(component);
    _routines.stopOwner(&component);
    _scheduler.cancelOwner(component.weak_from_this());
    // onDestroy pairs with onCreate: a component never created is never destroyed.
    if (component._created) guarded(component, "onDestroy", [&] { component.onDestroy(); });
    component._destroyed = true;
}

void Lifecycle::tearDown(SceneObject& root) {
    // Two passes: the whole subtree is disabled before the second pass starts destroying it, so
    // onDisable can still reach neighbours that are not yet torn down.
    preOrder(root, [&](SceneObject& node) {
        const auto components = node.components();
        for (const auto& component : components) bringDown(*component);
    });
    preOrder(root, [&](SceneObject& node) {
        const auto components = node.components();
        bool walked = false;
        for (const auto& component : components) {
            walked = walked || component->mayBeWalked();
            tearDown(*component);
        }
        node._destroyed = true;
        // Labels and coins come and go every frame of play: their going rebuilds nothing.
        if (walked) node.engine().frameWalk().treeChanged();
    });
}

void Lifecycle::runPendingStarts() {
    // Components enabled by a start run in the same pass, so nothing waits an extra frame.
    while (!_startQueue.empty()) {
        // Moved out because onStart can append to _startQueue, which would invalidate the
        // iterators of the loop below.
        auto queue = std::move(_startQueue);
        _startQueue.clear();
        for (auto& weak : queue) {
            auto component = weak.lock();
            if (!component) continue;
            // Cleared even when the start is skipped below; otherwise bringUp would not queue the
            // component again when it is next enabled.
            component->_startQueued = false;
            if (component->_started || component->_destroyed) continue;
            if (!component->isActiveAndEnabled()) continue;  // starts when it is next enabled
            component->_started = true;
            guarded(*component, "onStart", [&] { component->onStart(); });
        }
    }
}

}  // namespace engine
