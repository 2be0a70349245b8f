// Shake and punch paths: simple decaying swings, repeatable from the engine's seeded random source.
#include "engine/tween/Vibration.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Both paths turn a rate and a duration into a count of at least one swing, then fill a list with
// one offset per swing, relative to the start value. Shakes turn an angle in the plane, while
// punches flip sign along one value.
int swingCount(int vibrato, double duration) {
    return std::max(1, static_cast<int>(std::lround(std::max(0, vibrato) * std::max(0.0, duration))));
}

}  // namespace

std::vector<Vec3> shakeOffsets(double duration, const ShakeSettings& settings, Random& random) {
    const int count = swingCount(settings.vibrato, duration);
    const float randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
    std::vector<Vec3> offsets;
    offsets.reserve(static_cast<size_t>(count));
    float angle = random.range(0.0f, 360.0f);
    for (int i = 0; i < count; ++i) {
        // With 4 swings and strength 1 the sizes are 1, 0.75, 0.5 and 0.25; the last swing is
        // small but not zero.
        const float size = settings.fadeOut ? settings.strength * static_cast<float>(count - i) / static_cast<float>(count)
                                            : settings.strength;
        const float radians = angle * std::numbers::pi_v<float> / 180.0f;
        offsets.push_back({std::cos(radians) * size, std::sin(radians) * size, 0});
        // Half a turn points straight back, and the random part bends it. The angle may grow past
        // 360, which cosine and sine accept.
        angle += 180.0f + random.range(-randomness, randomness);
    }
    return offsets;
}

std::vector<float> punchOffsets(float punch, double duration, const PunchSettings& settings) {
    const int count = swingCount(settings.vibrato, duration);
    const float elasticity = std::clamp(settings.elasticity, 0.0f, 1.0f);
    std::vector<float> offsets;
    offsets.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float size = punch * static_cast<float>(count - i) / static_cast<float>(count);
        // A punch of 10 with 4 swings and elasticity 0.5 gives 10, -3.75, 5, -1.25.
        offsets.push_back(i % 2 == 0 ? size : -size * elasticity);
    }
    return offsets;
}

}  // namespace engine
