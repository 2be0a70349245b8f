// Making tweens: each function starts one on the engine's tween runner and returns its handle.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Vibration.h"

namespace engine {

class Graphic;

TweenHandle moveWorld(SceneObject& object, Vec3 to, double seconds);
TweenHandle moveWorld(SceneObject& object, Axis axis, float to, double seconds);
TweenHandle moveLocal(SceneObject& object, Vec3 to, double seconds);
TweenHandle moveLocal(SceneObject& object, Axis axis, float to, double seconds);
TweenHandle scaleTo(SceneObject& object, float to, double seconds);
TweenHandle scaleTo(SceneObject& object, Vec3 to, double seconds);
TweenHandle scaleTo(SceneObject& object, Axis axis, float to, double seconds);
// Degrees about z, taken literally: 0 to 350 turns almost a full circle.
TweenHandle rotateZ(SceneObject& object, float degrees, double seconds);
TweenHandle fadeColor(Graphic& graphic, Color to, double seconds);
TweenHandle fadeAlpha(Graphic& graphic, float to, double seconds);

// From `from` to `to`, handing each frame's value to `apply`. Bind it to an object when `apply` refers to one.
TweenHandle tweenValue(TweenRunner& runner, float from, float to, double seconds, std::function<void(float)> apply);
TweenHandle tweenValue(TweenRunner& runner, int from, int to, double seconds, std::function<void(int)> apply);
TweenHandle tweenValue(TweenRunner& runner, Vec3 from, Vec3 to, double seconds, std::function<void(Vec3)> apply);

// Scale wobbles about its value at the start and returns to it; linear unless eased.
TweenHandle shakeScale(SceneObject& object, double seconds, const ShakeSettings& settings = {});
// Rotation swings by up to `degrees` about its value at the start and returns to it; linear unless eased.
TweenHandle punchRotation(SceneObject& object, float degrees, double seconds, const PunchSettings& settings = {});

SequenceHandle makeSequence(TweenRunner& runner);

template <tweentarget::Fillable T>
TweenHandle fillTo(T& target, float to, double seconds) {
    auto tween = std::make_shared<PropertyTween<tweentarget::FillAmount<T>>>(
        tweentarget::FillAmount<T>{Ref<T>(&target)}, to, seconds);
    target.engine().tweens().play(tween);
    return TweenHandle(tween);
}

}  // namespace engine
