// Scene tree bookkeeping; every change of active state goes through the engine's lifecycle.
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/scene/Lifecycle.h"

namespace engine {

// Keeps each node's links, active state and cached world placement in step. Writes to position or
// layout call moved(), which drops the cached values of the node and of what lies below it; reads
// go through place(), which refills them from the root down. Reordering, reparenting and active
// flag changes also tell the frame walk, while the lifecycle hears of activation only when the
// effective state flips. Parents own children through shared_ptr and children point back raw, so a
// link change has to update both sides.
SceneObject::SceneObject(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}

SceneObject::~SceneObject() {
    // A child held elsewhere can outlive this node, so its raw back pointer is cleared and the
    // placement computed from this node is dropped.
    for (auto& child : _children) {
        child->_parent = nullptr;
        child->moved();
    }
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* node = this; node; node = node->_parent)
        if (!node->_active) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (_active == active || _destroyed) return;
    // Read before the flag is written. Under an inactive ancestor both readings are false, so the
    // flag is stored but the lifecycle is not called.
    const bool wasActive = activeInHierarchy();
    _active = active;
    _engine->frameWalk().treeChanged();
    const bool isActive = activeInHierarchy();
    if (wasActive == isActive) return;
    if (isActive) _engine->lifecycle().activate(*this);
    else _engine->lifecycle().deactivate(*this);
}

SceneObject* SceneObject::child(size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (const auto& child : _children)
        if (child->_name == name) return child.get();
    return nullptr;
}

SceneObject* SceneObject::findInSubtree(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name) return child.get();
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (auto* found = child->findInSubtree(name)) return found;
    }
    return nullptr;
}

size_t SceneObject::siblingIndex() const {
    if (!_parent) return 0;
    const auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

void SceneObject::setSiblingIndex(size_t index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    const size_t from = siblingIndex();
    // This copy keeps the object alive while the list lets go of it.
    auto self = siblings[from];
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    // Clamped after the erase, so the index counts the remaining siblings: of three, moving the
    // first to 3 gives 2, the last place. setAsLastSibling() relies on this.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    _engine->frameWalk().treeChanged();
}

void SceneObject::setAsLastSibling() {
    if (_parent) setSiblingIndex(_parent->_children.size());
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* node = _parent; node; node = node->_parent)
        if (node == &other) return true;
    return false;
}

SceneObject& SceneObject::createChild(std::string name) {
    auto child = std::make_shared<SceneObject>(*_engine, std::move(name));
    child->_parent = this;
    _children.push_back(child);  // with no component yet, it changes no list of the frame walk
    return *child;
}

std::shared_ptr<SceneObject> SceneObject::detachFromParent() {
    if (!_parent) return nullptr;
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // The list may hold the only owner, so ownership is taken before the erase and passed to the
    // caller; dropping the result can destroy this object.
    std::shared_ptr<SceneObject> self = *it;
    siblings.erase(it);
    _parent = nullptr;
    moved();
    if (!_destroyed) _engine->frameWalk().treeChanged();  // tearing it down told the walk what it needed to know
    return self;
}

void SceneObject::setParent(SceneObject& parent, bool keepWorldPosition) {
    // Moving under itself or a descendant would make a cycle, and the walks up the parent chain
    // would never end.
    if (&parent == _parent || &parent == this || parent.isDescendantOf(*this)) return;
    // Both readings need the old parent, so they come before the detach.
    const Vec3 world = worldPosition();
    const bool wasActive = activeInHierarchy();
    std::shared_ptr<SceneObject> self = detachFromParent();
    // A root has no parent list to take ownership from; it must already be held by a shared_ptr.
    if (!self) self = shared_from_this();
    _parent = &parent;
    moved();
    parent._children.push_back(std::move(self));
    _engine->frameWalk().treeChanged();
    // Solved against the new parent, so it must follow the relinking. Local rotation and scale
    // stay as they were, so only the position is kept in world terms.
    if (keepWorldPosition) setWorldPosition(world);
    const bool isActive = activeInHierarchy();
    if (wasActive != isActive) {
        if (isActive) _engine->lifecycle().activate(*this);
        else _engine->lifecycle().deactivate(*this);
    }
}

Vec2 SceneObject::rectSize() const {
    place();
    return _worldSize;
}

void SceneObject::stretchToParent() {
    _rect.anchorMin = {0, 0};
    _rect.anchorMax = {1, 1};
    _rect.size = {0, 0};
    _localPosition = {0, 0, _localPosition.z};
    moved();
}

Vec2 SceneObject::anchorOffset(Vec2 parentSize) const {
    // Where this pivot sits in the parent's space (origin at the parent's pivot) before localPosition.
    const Vec2 anchor = _rect.anchorMin + (_rect.anchorMax - _rect.anchorMin) * _rect.pivot;
    // With both anchors at x = 1, a parent pivot of 0.5 and a parent width of 200, this gives (1 -
    // 0.5) * 200 = 100, the parent's right edge.
    return (anchor - _parent->_rect.pivot) * parentSize;
}

void SceneObject::unplace() {
    // Once cleared, further writes before the next read stop at the check in moved() instead of
    // walking the subtree again.
    _placed = false;
    for (const auto& child : _children) child->moved();
}

void SceneObject::place() const {
    if (_placed) return;
    // One walk up the chain: each level's size comes from its parent's, instead of every level
    // measuring its parents again.
    if (_parent) {
        _parent->place();
        const Vec2 parentSize = _parent->_worldSize;
        // Anchors 0.25 to 0.75 in a parent 200 wide with size 10 give 0.5 * 200 + 10 = 110. An
        // axis whose anchors coincide adds nothing from the parent and keeps its size.
        _worldSize = _rect.anchorMin == _rect.anchorMax ? _rect.size
                                                        : (_rect.anchorMax - _rect.anchorMin) * parentSize + _rect.size;
        _world = _parent->_world.then(Affine2::compose(anchorOffset(parentSize) + _localPosition.xy(), _localRotation,
                                                       {_localScale.x, _localScale.y}));
        _worldZ = _localPosition.z + _parent->_worldZ;
    } else {
        _worldSize = _rect.size;
        _world = Affine2::compose(Vec2{} + _localPosition.xy(), _localRotation, {_localScale.x, _localScale.y});
        _worldZ = _localPosition.z + 0.0f;
    }
    _placed = true;
}

Affine2 SceneObject::worldTransform() const {
    place();
    return _world;
}

float SceneObject::worldZ() const {
    place();
    return _worldZ;
}

Vec3 SceneObject::worldPosition() const {
    // The local origin is the pivot, so this is where the pivot lands, not the rectangle's centre.
    const Vec2 p = worldTransform().apply({0, 0});
    return {p.x, p.y, worldZ()};
}

void SceneObject::setWorldPosition(Vec3 position) {
    Affine2 parentWorld;
    Vec2 offset{};
    float parentZ = 0.0f;
    if (_parent) {
        _parent->place();
        parentWorld = _parent->_world;
        offset = anchorOffset(_parent->_worldSize);
        parentZ = _parent->_worldZ;
    }
    const Vec2 inParent = parentWorld.inverse().apply(position.xy());
    // Undoes what place() adds: with an unscaled, unrotated parent at x = 100 and an anchor offset
    // of 50, a target of 180 gives a local x of 30.
    _localPosition = {inParent.x - offset.x, inParent.y - offset.y, position.z - parentZ};
    moved();
}

Vec2 SceneObject::worldMin() const {
    const Vec2 size = rectSize();
    return worldTransform().apply({-_rect.pivot.x * size.x, -_rect.pivot.y * size.y});
}

Vec2 SceneObject::worldMax() const {
    const Vec2 size = rectSize();
    return worldTransform().apply({(1 - _rect.pivot.x) * size.x, (1 - _rect.pivot.y) * size.y});
}

Vec2 SceneObject::worldCenter() const {
    const Vec2 lo = worldMin(), hi = worldMax();
    // The midpoint of opposite corners survives any affine transform, so this holds under rotation
    // too.
    return {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
}

void SceneObject::attach(std::shared_ptr<Component> component) {
    // The owner is set before the frame walk and the lifecycle are given the component.
    component->_object = this;
    _components.push_back(component);
    if (!_engine->frameWalk().leftOutFromTheStart(*component)) _engine->frameWalk().treeChanged();
    _engine->lifecycle().componentAdded(*component);
}

// Nothing is erased from the list here; the typed look-ups skip components that report themselves
// destroyed.
void SceneObject::removeComponent(Component& component) { _engine->destroy(component); }

}  // namespace engine
