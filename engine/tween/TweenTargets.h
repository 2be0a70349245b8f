// What a tween writes to: small accessors that hold their target weakly and say when it is gone.
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class Axis { X, Y, Z };

inline float& axisOf(Vec3& v, Axis axis) { return axis == Axis::X ? v.x : (axis == Axis::Y ? v.y : v.z); }

namespace tweentarget {

template <class Owner>
SceneObject* objectOf(const Ref<Owner>& target) {
    if constexpr (std::is_same_v<Owner, SceneObject>) return target.get();
    else return target ? &target->object() : nullptr;
}

// A getter/setter pair of a scene object or component.
template <class Owner, class V, V (Owner::*Get)() const, void (Owner::*Set)(V)>
struct Member {
    using Value = V;
    Ref<Owner> target;

    bool alive() const { return static_cast<bool>(target); }
    SceneObject* subject() const { return objectOf(target); }
    V read() const { return (target.get()->*Get)(); }
    void write(V value) const { (target.get()->*Set)(value); }
};

// One coordinate of a vector property; the other two are read fresh, so tweens of different axes combine.
template <Vec3 (SceneObject::*Get)() const, void (SceneObject::*Set)(Vec3)>
struct MemberAxis {
    using Value = float;
    Ref<SceneObject> target;
    Axis axis;

    bool alive() const { return static_cast<bool>(target); }
    SceneObject* subject() const { return target.get(); }
    float read() const {
        Vec3 v = (target.get()->*Get)();
        return axisOf(v, axis);
    }
    void write(float value) const {
        Vec3 v = (target.get()->*Get)();
        axisOf(v, axis) = value;
        (target.get()->*Set)(v);
    }
};

using LocalPosition = Member<SceneObject, Vec3, &SceneObject::localPosition, &SceneObject::setLocalPosition>;
using WorldPosition = Member<SceneObject, Vec3, &SceneObject::worldPosition, &SceneObject::setWorldPosition>;
using LocalScale = Member<SceneObject, Vec3, &SceneObject::localScale, &SceneObject::setLocalScale>;
using Rotation = Member<SceneObject, float, &SceneObject::localRotation, &SceneObject::setLocalRotation>;
using LocalPositionAxis = MemberAxis<&SceneObject::localPosition, &SceneObject::setLocalPosition>;
using WorldPositionAxis = MemberAxis<&SceneObject::worldPosition, &SceneObject::setWorldPosition>;
using LocalScaleAxis = MemberAxis<&SceneObject::localScale, &SceneObject::setLocalScale>;
using Tint = Member<Graphic, Color, &Graphic::color, &Graphic::setColor>;
using Alpha = Member<Graphic, float, &Graphic::alpha, &Graphic::setAlpha>;

// Any component with a fill amount (bars, radial timers).
template <class T>
concept Fillable = std::derived_from<T, Component> && requires(T& t, const T& c, float f) {
    { c.fillAmount() } -> std::convertible_to<float>;
    t.setFillAmount(f);
};

template <Fillable T>
struct FillAmount {
    using Value = float;
    Ref<T> target;

    bool alive() const { return static_cast<bool>(target); }
    SceneObject* subject() const { return objectOf(target); }
    float read() const { return target->fillAmount(); }
    void write(float value) const { target->setFillAmount(value); }
};

// A plain value handed to a setter; it has no target of its own (bind the tween to an object to stop it).
template <class V>
struct Setter {
    using Value = V;
    V from;
    std::function<void(V)> apply;

    bool alive() const { return true; }
    SceneObject* subject() const { return nullptr; }
    V read() const { return from; }
    void write(V value) const {
        if (apply) apply(value);
    }
};

}  // namespace tweentarget
}  // namespace engine
