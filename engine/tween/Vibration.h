// The offsets a shake or a punch travels through, drawn once when the tween is made.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {

struct ShakeSettings {
    float strength = 1;      // largest offset
    int vibrato = 10;        // turning points per second
    float randomness = 90;   // degrees a swing may deviate from straight back (0..180)
    bool fadeOut = true;     // swings shrink to nothing by the end
};

struct PunchSettings {
    int vibrato = 10;        // swings per second
    float elasticity = 1;    // how far back past the start each return swing goes (0..1)
};

// Offsets in the x-y plane (z stays): the engine is 2D.
std::vector<Vec3> shakeOffsets(double duration, const ShakeSettings& settings, Random& random);
// Alternating swings about the start, each smaller than the one before.
std::vector<float> punchOffsets(float punch, double duration, const PunchSettings& settings);

}  // namespace engine
