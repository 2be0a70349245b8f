// The order in which a gathering shuffle hands out the board's places: one colour's cluster first, then the rest
// mixed.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Random.h"

namespace board {

struct ShuffleOrder {
    static constexpr std::size_t kMostInCluster = 11;

    // `colors` are the tiles' colours in board-list order. The answer holds tile indices: entry k takes the place
    // where tile k stood. The colour with most tiles (ties: Blue, Orange, Purple, Red, Yellow in that order)
    // gives every other of its tiles, up to 11, to the first places; the other tiles follow in random order.
    static std::vector<std::size_t> gather(const std::vector<int>& colors, engine::Random& random);
    // Exchanges each entry, first to last, with one at a uniformly random position (possibly itself).
    static void Disrupted_array(std::vector<std::size_t>& list, engine::Random& random);
};

}  // namespace board
