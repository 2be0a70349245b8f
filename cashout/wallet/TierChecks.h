// What every tier list does on the redeem flow's messages "SendReviewByItem" and "IsTimeType".
#pragma once

#include <string>
#include <vector>

namespace engine {
class PreferenceStore;
}

namespace Voltrel::CashOut {

class CurrencyCountDown;

namespace TierChecks {

// Stamps now as the completion time of every redeemed ("1") tier of c among `indices`.
void StampCompletions(engine::PreferenceStore& prefs, const std::string& c, const std::vector<int>& indices);
// Ends phase one of every tier of c (all of the reward module's items) whose 12 hours are over.
void ExpirePhaseOne(engine::PreferenceStore& prefs, const std::string& c, CurrencyCountDown& countDown);

}  // namespace TierChecks
}  // namespace Voltrel::CashOut
