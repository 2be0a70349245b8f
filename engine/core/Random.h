// Seedable random source; the same seed gives the same sequence on every platform.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 5489u) : _generator(seed) {}

    void seed(std::uint64_t seed) { _generator.seed(seed); }
    // Integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    // Float in [min, max].
    float range(float min, float max);
    // Double in [0, 1).
    double unit();

private:
    std::mt19937_64 _generator;
};

}  // namespace engine
