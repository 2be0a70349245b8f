// One simulated player over the simulated days, on the reward module's own store, counters and decision rules.
#pragma once

#include <cstdint>
#include <vector>

#include "economy/LevelPlays.h"
#include "economy/PlayerProfile.h"
#include "economy/Tiers.h"
#include "reward/config/QivConfig.h"

namespace economy {

struct World {
    const QivNS::QivConfig& config;
    const std::vector<FollowedTier>& tiers;
    const LevelPlays& plays;
    int days = 30;
};

// A stage's moment: fractional days since the install and the videos watched by then; day < 0: never.
struct Moment {
    float day = -1;
    int videos = 0;
    bool reached() const { return day >= 0; }
};

struct TierOutcome {
    Moment reach, request, redeem;
    int requests = 0;          // redeem requests sent for this tier
    double expiredValue = 0;   // value of requests whose phase expired, held by the server
    double redeemedValue = 0;
};

struct PlayerResult {
    std::vector<TierOutcome> tiers;     // in the world's tier order
    std::vector<float> balanceByDay;    // [cash currency][day], at the end of the day
    std::vector<float> payoutByDay;     // [cash currency][day]: value redeemed that day
    int videos = 0;
    int activeDays = 0;
    int sessions = 0;
};

// The player's behaviour draws and the rules' draws come from two streams of the same seed, so two
// configurations see the same player.
PlayerResult RunPlayer(const World& world, const PlayerProfile& profile, std::uint64_t seed);

}  // namespace economy
