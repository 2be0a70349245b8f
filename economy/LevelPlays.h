// Recorded playthroughs of the game's own boards under its board rules, with the coins that lie on the tiles:
// what a level's moves give the on-board reward rules to ask about.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace economy {

struct MoveRecord {
    std::uint8_t groupSize = 0;
    std::uint8_t paypalCoins = 0;  // coins tagged "PP" collected by this move
    std::uint8_t otherCoins = 0;   // coins of the other tag collected by this move
};

using Playthrough = std::vector<MoveRecord>;

class LevelPlays {
public:
    // Plays every board once per coin draw: the level file's boards as regular play picks them by level index,
    // and `randomBoards` random boards for the indices that get one. The tap is always on the largest group
    // (the hint's group), as the headless autoplayer taps.
    LevelPlays(const std::string& levelFileText, std::uint64_t seed, int coinDraws = 4, int randomBoards = 32);

    // One recorded playthrough of level number `levelIndex` (index + 1).
    const Playthrough& draw(int levelIndex, engine::Random& random) const;
    int boardCount() const { return static_cast<int>(_byIndex.size()); }

private:
    std::vector<std::vector<Playthrough>> _byIndex;  // file boards by level index; empty for random ones
    std::vector<Playthrough> _random;
};

}  // namespace economy
