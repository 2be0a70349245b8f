// Named easing curves: free functions of normalised time, 0 at t = 0 and exactly 1 at t = 1.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

// The curve a tween uses when none is chosen.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

using EaseFunction = float (*)(float t);

float easeLinear(float t);
float easeInQuad(float t);
float easeOutQuad(float t);
float easeInOutQuad(float t);
float easeInCubic(float t);
float easeOutCubic(float t);
float easeInOutCubic(float t);
float easeInQuint(float t);
float easeOutQuint(float t);
float easeInOutQuint(float t);
float easeInExpo(float t);
float easeOutExpo(float t);
float easeInOutExpo(float t);
float easeInBack(float t);
float easeOutBack(float t);
float easeInOutBack(float t);
float easeInBounce(float t);
float easeOutBounce(float t);
float easeInOutBounce(float t);

EaseFunction easeFunction(Ease ease);
// t is clamped to [0, 1]; back curves may leave [0, 1] in between.
float applyEase(Ease ease, float t);

}  // namespace engine
