// Building the per-stage lists from the scene tree.
#include "engine/runtime/FrameWalk.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

std::vector<Component*>& FrameWalk::Lists::of(Stage stage) {
    switch (stage) {
        case Stage::Update: return update;
        case Stage::LateUpdate: return lateUpdate;
        case Stage::Any: break;
    }
    return any;
}

void FrameWalk::rebuild(Lists& lists, SceneObject& first, SceneObject& second) const {
    lists.update.clear();
    lists.lateUpdate.clear();
    lists.any.clear();
    collect(lists, first);
    collect(lists, second);
}

void FrameWalk::collect(Lists& lists, SceneObject& node) const {
    if (!node.activeSelf() || node.isDestroyed()) return;
    for (const auto& component : node.components()) {
        Component* c = component.get();
        lists.any.push_back(c);
        if (!c->_lacksUpdate) lists.update.push_back(c);
        if (!c->_lacksLateUpdate) lists.lateUpdate.push_back(c);
    }
    for (const auto& child : node.children()) collect(lists, *child);
}

bool FrameWalk::stillDue(const Component& component, std::uint64_t version) const {
    // While the tree is as the lists found it, every listed object is still active in the hierarchy.
    if (version == _version) return !component._destroyed && component._enabled;
    return component.isActiveAndEnabled();
}

}  // namespace engine
