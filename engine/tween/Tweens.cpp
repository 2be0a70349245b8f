// The tween factories: pick the target accessor, make the tween, hand it to the runner.
#include "engine/tween/Tweens.h"

#include "engine/runtime/Engine.h"
#include "engine/tween/PathTween.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// The factories for single animations wrap what they change in a target accessor and build a tween
// from it, the end value or offsets, and the duration. Those for scene objects and graphics reach
// the runner through the engine, while value tweens and sequences are given one. The runner shares
// ownership and the returned handle holds only a weak pointer, so dropping the handle does not end
// the animation.
template <class TweenType, class... Args>
TweenHandle start(TweenRunner& runner, Args&&... args) {
    auto tween = std::make_shared<TweenType>(std::forward<Args>(args)...);
    runner.play(tween);
    return TweenHandle(tween);
}

// The type of `to` comes from the target alone and takes no part in deduction, so an argument of
// another type converts to the target's value type.
template <class Target>
TweenHandle animate(TweenRunner& runner, Target target, typename Target::Value to, double seconds) {
    return start<PropertyTween<Target>>(runner, std::move(target), to, seconds);
}

}  // namespace

using namespace tweentarget;

TweenHandle moveWorld(SceneObject& object, Vec3 to, double seconds) {
    return animate(object.engine().tweens(), WorldPosition{&object}, to, seconds);
}

TweenHandle moveWorld(SceneObject& object, Axis axis, float to, double seconds) {
    return animate(object.engine().tweens(), WorldPositionAxis{&object, axis}, to, seconds);
}

TweenHandle moveLocal(SceneObject& object, Vec3 to, double seconds) {
    return animate(object.engine().tweens(), LocalPosition{&object}, to, seconds);
}

TweenHandle moveLocal(SceneObject& object, Axis axis, float to, double seconds) {
    return animate(object.engine().tweens(), LocalPositionAxis{&object, axis}, to, seconds);
}

TweenHandle scaleTo(SceneObject& object, float to, double seconds) {
    // One tween writes all three axes, so a factor of 2 heads for (2, 2, 2), z included.
    return scaleTo(object, Vec3{to, to, to}, seconds);
}

TweenHandle scaleTo(SceneObject& object, Vec3 to, double seconds) {
    return animate(object.engine().tweens(), LocalScale{&object}, to, seconds);
}

TweenHandle scaleTo(SceneObject& object, Axis axis, float to, double seconds) {
    return animate(object.engine().tweens(), LocalScaleAxis{&object, axis}, to, seconds);
}

TweenHandle rotateZ(SceneObject& object, float degrees, double seconds) {
    return animate(object.engine().tweens(), Rotation{&object}, degrees, seconds);
}

TweenHandle fadeColor(Graphic& graphic, Color to, double seconds) {
    return animate(graphic.engine().tweens(), Tint{&graphic}, to, seconds);
}

TweenHandle fadeAlpha(Graphic& graphic, float to, double seconds) {
    return animate(graphic.engine().tweens(), Alpha{&graphic}, to, seconds);
}

TweenHandle tweenValue(TweenRunner& runner, float from, float to, double seconds, std::function<void(float)> apply) {
    // A setter target names no scene object, so stopTweensOf does not find this tween.
    return animate(runner, Setter<float>{from, std::move(apply)}, to, seconds);
}

TweenHandle tweenValue(TweenRunner& runner, int from, int to, double seconds, std::function<void(int)> apply) {
    return animate(runner, Setter<int>{from, std::move(apply)}, to, seconds);
}

TweenHandle tweenValue(TweenRunner& runner, Vec3 from, Vec3 to, double seconds, std::function<void(Vec3)> apply) {
    return animate(runner, Setter<Vec3>{from, std::move(apply)}, to, seconds);
}

TweenHandle shakeScale(SceneObject& object, double seconds, const ShakeSettings& settings) {
    // The random numbers are drawn here, when the shake is made, so the order in which shakes are
    // created decides which offsets each one gets, whatever their delays. The same `seconds` sets
    // both the number of swings and the running time.
    return start<PathTween<LocalScale>>(object.engine().tweens(), LocalScale{&object},
                                        shakeOffsets(seconds, settings, object.engine().random()), seconds);
}

TweenHandle punchRotation(SceneObject& object, float degrees, double seconds, const PunchSettings& settings) {
    return start<PathTween<Rotation>>(object.engine().tweens(), Rotation{&object},
                                      punchOffsets(degrees, seconds, settings), seconds);
}

SequenceHandle makeSequence(TweenRunner& runner) {
    // Goes to the runner while still empty; the runner's share keeps it alive while steps are
    // added through the handle.
    auto sequence = std::make_shared<Sequence>();
    runner.play(sequence);
    return SequenceHandle(sequence);
}

}  // namespace engine
