// Distribution code of our own: the standard distributions differ between library vendors.
#include "engine/core/Random.h"

namespace engine {

// Turns raw 64-bit draws into bounded numbers by plain arithmetic. The integer span is taken in 64
// bits because maxExclusive - min can overflow an int.
int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // A multiple of span: rejecting draws from here up leaves every remainder equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t draw;
    do {
        draw = _generator();
    } while (draw >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

float Random::range(float min, float max) {
    // Dividing by 2^53 - 1 lets t reach exactly 1, whereas unit divides by 2^53 and stays below
    // it.
    const double t = static_cast<double>(_generator() >> 11) / static_cast<double>((1ULL << 53) - 1);
    return static_cast<float>(min + (max - min) * t);
}

double Random::unit() { return static_cast<double>(_generator() >> 11) / static_cast<double>(1ULL << 53); }

}  // namespace engine
