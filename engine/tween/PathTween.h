// A tween through offsets from the target's starting value, back to that value at the end (shakes, punches).
#pragma once

#include <cmath>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

template <class Target>
class PathTween final : public Tween {
public:
    using Value = typename Target::Value;

    PathTween(Target target, std::vector<Value> offsets, double duration)
        : Tween(duration), _target(std::move(target)), _offsets(std::move(offsets)) {
        setEase(Ease::Linear);  // the offsets already carry their own rhythm and fade
    }

protected:
    bool targetsAlive() const override { return _target.alive(); }
    SceneObject* subject() const override { return _target.subject(); }
    void begin() override { _base = _target.read(); }
    void render(float eased, bool, bool) override {
        if (eased <= 0 || eased >= 1 || _offsets.empty()) {
            _target.write(_base);
            return;
        }
        // The path is: start, each offset in turn, start again; equal time per leg.
        const float legs = static_cast<float>(_offsets.size() + 1);
        const float position = eased * legs;
        const auto leg = static_cast<size_t>(std::floor(position));
        _target.write(_base + lerp(point(leg), point(leg + 1), position - static_cast<float>(leg)));
    }

private:
    Value point(size_t index) const { return index == 0 || index > _offsets.size() ? Value{} : _offsets[index - 1]; }

    Target _target;
    std::vector<Value> _offsets;
    Value _base{};
};

}  // namespace engine
