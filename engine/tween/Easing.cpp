// The curves themselves come from tweeny; this file pins their end points and clamps t.
#include "engine/tween/Easing.h"

#include <tweeny/easing.h>

namespace engine {
namespace {

// tweeny's exponential curves stop at 2^-10 from their ends; a tween must land exactly.
template <class Curve>
float pinned(const Curve& curve, float t) {
    // Times outside the range are caught here as well: -0.2 gives 0 and 1.3 gives 1. NaN fails
    // both comparisons and reaches the curve.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return curve.run(t, 0.0f, 1.0f);
}

}  // namespace

using tweeny::easing;

// These wrappers give the tweeny curves plain function addresses of one signature, which is what
// lets easeFunction() return them as EaseFunction pointers.
float easeLinear(float t) { return pinned(easing::linear, t); }
float easeInQuad(float t) { return pinned(easing::quadraticIn, t); }
// Fast at first, then slowing: at t = 0.5 it has already covered 1 - 0.5 * 0.5 = 0.75 of the way.
float easeOutQuad(float t) { return pinned(easing::quadraticOut, t); }
float easeInOutQuad(float t) { return pinned(easing::quadraticInOut, t); }
float easeInCubic(float t) { return pinned(easing::cubicIn, t); }
float easeOutCubic(float t) { return pinned(easing::cubicOut, t); }
float easeInOutCubic(float t) { return pinned(easing::cubicInOut, t); }
float easeInQuint(float t) { return pinned(easing::quinticIn, t); }
float easeOutQuint(float t) { return pinned(easing::quinticOut, t); }
float easeInOutQuint(float t) { return pinned(easing::quinticInOut, t); }
float easeInExpo(float t) { return pinned(easing::exponentialIn, t); }
float easeOutExpo(float t) { return pinned(easing::exponentialOut, t); }
float easeInOutExpo(float t) { return pinned(easing::exponentialInOut, t); }
// Pinning limits the time, not the result: this one dips below 0 early on, and easeOutBack rises
// above 1 before settling.
float easeInBack(float t) { return pinned(easing::backIn, t); }
float easeOutBack(float t) { return pinned(easing::backOut, t); }
float easeInOutBack(float t) { return pinned(easing::backInOut, t); }
// Bounce curves change direction several times on the way but, unlike the back curves, stay
// between 0 and 1.
float easeInBounce(float t) { return pinned(easing::bounceIn, t); }
float easeOutBounce(float t) { return pinned(easing::bounceOut, t); }
float easeInOutBounce(float t) { return pinned(easing::bounceInOut, t); }

EaseFunction easeFunction(Ease ease) {
    // With no default case, compilers can warn when a new enumerator has no curve here.
    switch (ease) {
        case Ease::Linear: return easeLinear;
        case Ease::InQuad: return easeInQuad;
        case Ease::OutQuad: return easeOutQuad;
        case Ease::InOutQuad: return easeInOutQuad;
        case Ease::InCubic: return easeInCubic;
        case Ease::OutCubic: return easeOutCubic;
        case Ease::InOutCubic: return easeInOutCubic;
        case Ease::InQuint: return easeInQuint;
        case Ease::OutQuint: return easeOutQuint;
        case Ease::InOutQuint: return easeInOutQuint;
        case Ease::InExpo: return easeInExpo;
        case Ease::OutExpo: return easeOutExpo;
        case Ease::InOutExpo: return easeInOutExpo;
        case Ease::InBack: return easeInBack;
        case Ease::OutBack: return easeOutBack;
        case Ease::InOutBack: return easeInOutBack;
        case Ease::InBounce: return easeInBounce;
        case Ease::OutBounce: return easeOutBounce;
        case Ease::InOutBounce: return easeInOutBounce;
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer. The
    // result is therefore never null, and applyEase() can call it unchecked.
    return easeLinear;
}

float applyEase(Ease ease, float t) { return easeFunction(ease)(t); }

}  // namespace engine
