// Building the per-stage lists from the scene tree.
#include "engine/runtime/FrameWalk.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <typeinfo>

namespace engine {

// Flattens two scene trees into per-stage lists of components, so a frame can call hooks without
// walking the trees again. The base per-frame hooks report through hookMissing, which marks the
// lists stale and records the component's kind; leftOutFromTheStart applies that record to new
// components. stillDue checks each listed component just before its visit.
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
    // An inactive or destroyed node hides its whole subtree. Disabled components are still listed,
    // so enabling one needs no rebuild.
    if (!node.activeSelf() || node.isDestroyed()) return;
    for (const auto& component : node.components()) {
        Component* c = component.get();
        if (lists.withAny) lists.any.push_back(c);
        if (!c->_lacksUpdate) lists.update.push_back(c);
        if (!c->_lacksLateUpdate) lists.lateUpdate.push_back(c);
    }
    for (const auto& child : node.children()) collect(lists, *child);
}

void FrameWalk::hookMissing(Component& component, Stage stage) {
    _stale = true;
    // typeid gives the most derived class, so a report for a base class says nothing about its
    // subclasses.
    auto& lacks = _kindLacks[std::type_index(typeid(component))];
    (stage == Stage::Update ? lacks.first : lacks.second) = true;
}

bool FrameWalk::leftOutFromTheStart(Component& component) const {
    const auto known = _kindLacks.find(std::type_index(typeid(component)));
    if (known == _kindLacks.end()) return false;
    component._lacksUpdate = component._lacksUpdate || known->second.first;
    component._lacksLateUpdate = component._lacksLateUpdate || known->second.second;
    return component._lacksUpdate && component._lacksLateUpdate;
}

bool FrameWalk::stillDue(const Component& component, std::uint64_t version) const {
    // While the tree is as the lists found it, every listed object is still active in the hierarchy.
    if (version == _version) return !component._destroyed && component._enabled;
    // The tree changed during the pass, so an ancestor may have been deactivated since: ask the
    // hierarchy again.
    return component.isActiveAndEnabled();
}

}  // namespace engine
