// Hit testing: the topmost visible tap-catching graphic under a point takes the tap.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SceneObject;

struct TapResult {
    SceneObject* hit = nullptr;      // the object that took the tap (its handler's object, or a blocker)
    bool handled = false;            // a handler ran
};

class TapRouter {
public:
    // Roots in drawing order: later roots and later children are drawn on top.
    static SceneObject* topmostAt(const std::vector<SceneObject*>& roots, Vec2 world);
    static TapResult tapAt(const std::vector<SceneObject*>& roots, Vec2 world);
    static TapResult tapObject(SceneObject& target);
    // The wheel over `world`: the nearest wheel handler at or above the topmost graphic there scrolls; false
    // when none does.
    static bool wheelAt(const std::vector<SceneObject*>& roots, Vec2 world, float steps);
};

}  // namespace engine
