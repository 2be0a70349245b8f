// The redeem tiers the simulator follows, read from a configuration the way the currency pages list them.
#pragma once

#include <string>
#include <vector>

#include "reward/config/QivConfig.h"

namespace economy {

// A tier the simulation follows for every player: its place on its page, its value and its video phases.
struct FollowedTier {
    std::string currency;
    int index = 0;            // tier index; the all-balance tier's is the pages' own number for it
    std::string name;
    double value = 0;         // 0 for the all-balance tier, which asks for the whole balance
    int phaseOneVideos = 0;   // videos within the first phase's 12 hours
    bool redeemFlow = false;  // false: only whether the balance reaches the value is followed
    bool allBalance = false;
};

// Cash tiers of the PayPal, Amazon and BTC pages (as many as a page lists), the PayPal all-balance tier, and
// the prize items of every other currency (followed to reaching their value only).
std::vector<FollowedTier> TiersOf(const QivNS::QivConfig& config);

// The currencies whose balance and payout the reports follow day by day.
const std::vector<std::string>& CashCurrencies();

}  // namespace economy
