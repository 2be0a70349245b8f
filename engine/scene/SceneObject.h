// A node of the scene tree: name, tag, active flag, transform, layout rectangle, children and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Engine;

// Layout of an object inside its parent's rectangle. With anchorMin == anchorMax the object keeps `size`;
// otherwise it stretches between the anchors and `size` is added to the stretched size.
struct RectLayout {
    Vec2 size{0, 0};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *_engine; }
    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void setTag(std::string tag) { _tag = std::move(tag); }

    bool activeSelf() const { return _active; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool isDestroyed() const { return _destroyed; }
    bool destroyPending() const { return _destroyPending; }

    // Hierarchy
    SceneObject* parent() const { return _parent; }
    void setParent(SceneObject& parent, bool keepWorldPosition = true);
    size_t childCount() const { return _children.size(); }
    SceneObject* child(size_t index) const;
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return _children; }
    SceneObject* findChild(std::string_view name) const;
    // Depth first in child order; this object itself is not a candidate.
    SceneObject* findInSubtree(std::string_view name) const;
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    void setAsLastSibling();
    bool isDescendantOf(const SceneObject& other) const;
    SceneObject& createChild(std::string name);

    // Transform
    Vec3 localPosition() const { return _localPosition; }
    void setLocalPosition(Vec3 position) {
        _localPosition = position;
        moved();
    }
    Vec3 localScale() const { return _localScale; }
    void setLocalScale(Vec3 scale) {
        _localScale = scale;
        moved();
    }
    float localRotation() const { return _localRotation; }  // degrees about z
    void setLocalRotation(float degrees) {
        _localRotation = degrees;
        moved();
    }
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 position);
    Affine2 worldTransform() const;
    float worldZ() const;

    // Layout
    // Writing through it moves the object: use it within one statement, never keep the reference.
    RectLayout& rect() {
        moved();
        return _rect;
    }
    const RectLayout& rect() const { return _rect; }
    void setSize(Vec2 size) {
        _rect.size = size;
        moved();
    }
    void stretchToParent();
    Vec2 rectSize() const;
    // Corners of the rectangle in world space: bottom-left and top-right (no rotation assumed).
    Vec2 worldMin() const;
    Vec2 worldMax() const;
    Vec2 worldCenter() const;

    // Components
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* component() const;
    template <class T>
    T* componentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> componentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* componentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return _components; }
    void removeComponent(Component& component);

private:
    friend class Lifecycle;
    friend class Engine;

    void attach(std::shared_ptr<Component> component);
    std::shared_ptr<SceneObject> detachFromParent();
    // World transform, rectangle size and z, kept from the last time they were asked for until this object or
    // one above it moves: flying coins and labels sit deep, and each write of a world position reads the parent's.
    void place() const;
    // Everything below a moved object has moved too; an object not placed has nothing placed below it.
    void moved() {
        if (_placed) unplace();
    }
    void unplace();
    // Needs a parent.
    Vec2 anchorOffset(Vec2 parentSize) const;

    Engine* _engine;
    std::string _name;
    std::string _tag;
    bool _active = true;
    bool _destroyed = false;
    bool _destroyPending = false;
    SceneObject* _parent = nullptr;  // the parent owns this object, so it always outlives the pointer
    std::vector<std::shared_ptr<SceneObject>> _children;
    std::vector<std::shared_ptr<Component>> _components;
    Vec3 _localPosition{};
    Vec3 _localScale{1, 1, 1};
    float _localRotation = 0;
    RectLayout _rect;
    mutable Affine2 _world;
    mutable Vec2 _worldSize{};
    mutable float _worldZ = 0;
    mutable bool _placed = false;
};

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& result = *component;
    attach(std::move(component));
    return result;
}

template <class T>
T* SceneObject::component() const {
    for (const auto& component : _components)
        if (!component->isDestroyed())
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    return nullptr;
}

template <class T>
T* SceneObject::componentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* own = component<T>()) return own;
    for (const auto& child : _children)
        if (auto* found = child->componentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::componentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy()) return found;
    for (const auto& component : _components)
        if (!component->isDestroyed())
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    for (const auto& child : _children) {
        auto below = child->componentsInChildren<T>(includeInactive);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

template <class T>
T* SceneObject::componentInParent() const {
    for (const SceneObject* node = this; node; node = node->_parent)
        if (auto* found = node->component<T>()) return found;
    return nullptr;
}

}  // namespace engine
