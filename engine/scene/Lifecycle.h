// Runs the component hooks when objects are built, activated, deactivated and destroyed.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class Component;
class SceneObject;
class RoutineRunner;
class Scheduler;

// While a batch is open (a scene or template being built), activation waits until the whole tree exists,
// so every component's onCreate can find the others.
class Lifecycle {
public:
    Lifecycle(RoutineRunner& routines, Scheduler& scheduler) : _routines(routines), _scheduler(scheduler) {}

    void beginBatch() { ++_batchDepth; }
    void endBatch();

    // The subtree became active in the hierarchy (or was attached active): create, enable, queue start.
    void activate(SceneObject& root);
    // The subtree left the hierarchy's active part: disable and stop its routines.
    void deactivate(SceneObject& root);
    void componentAdded(Component& component);
    void componentEnabledChanged(Component& component);

    // Disables and destroys the subtree's components and marks everything destroyed.
    void tearDown(SceneObject& root);
    void tearDown(Component& component);

    void runPendingStarts();
    size_t pendingStarts() const { return _startQueue.size(); }

private:
    void bringUp(Component& component);
    void bringDown(Component& component);

    RoutineRunner& _routines;
    Scheduler& _scheduler;
    int _batchDepth = 0;
    std::vector<std::weak_ptr<SceneObject>> _batched;
    std::vector<std::weak_ptr<Component>> _startQueue;
};

}  // namespace engine
