// When the time-driven features offer themselves, in seconds from the scene's start, from their components' own
// intervals: the gift chest and the award rain restart with every level's scene; the flying banknote lives on.
#pragma once

#include <cstdint>

namespace economy {

struct FeatureTimes {
    static constexpr std::int64_t kCollectSeconds = 2;  // from an offer shown to its reward collected
    static constexpr std::int64_t kRainSeconds = 14;    // count-down, about 6 s of coins, 5 s before the view closes
    static constexpr std::int64_t kBanknoteDrift = 30;  // an untapped banknote's drift until it leaves the screen

    static std::int64_t FirstChest();
    // The next chest after one shown at `shown`: a collected one ends its offer early.
    static std::int64_t NextChest(std::int64_t shown, bool taken);
    static std::int64_t FirstRain();
    static std::int64_t NextRain(std::int64_t shown);
    static std::int64_t FirstBanknote();
    static std::int64_t NextBanknote(std::int64_t shown, bool tapped);
};

}  // namespace economy
