// The feature buttons' wobble: a quick swing back and forth, optionally with a swell of the scale; decoration, so
// an idle window shows it at a few frames a second.
#pragma once

#include <functional>

#include "engine/scene/SceneObject.h"

namespace Voltrel::Engagement {

// Rotates `target` to 5°, ten times between −5° and 5°, then back to 0°, 0.1 s per step; `done` runs at the end.
// A `restingScale` above 0 also swells the target to 1.5 × it in 0.5 s and back in 0.3 s.
void Wobble(engine::SceneObject& target, float restingScale, std::function<void()> done);

}  // namespace Voltrel::Engagement
