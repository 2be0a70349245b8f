// A tween from the value a target has when the tween begins to a fixed end value.
#pragma once

#include <cmath>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

inline int lerp(int a, int b, float t) {
    return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
}

template <class Target>
class PropertyTween final : public Tween {
public:
    using Value = typename Target::Value;

    PropertyTween(Target target, Value to, double duration)
        : Tween(duration), _target(std::move(target)), _to(to) {}

protected:
    bool targetsAlive() const override { return _target.alive(); }
    SceneObject* subject() const override { return _target.subject(); }
    void begin() override { _from = _target.read(); }
    void render(float eased, bool, bool) override {
        // The ends are written as given, not recomputed, so a finished tween sits exactly on its value.
        if (eased == 1) _target.write(_to);
        else if (eased == 0) _target.write(_from);
        else _target.write(lerp(_from, _to, eased));
    }

private:
    Target _target;
    Value _from{};
    Value _to;
};

}  // namespace engine
