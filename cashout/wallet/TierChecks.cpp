// Shared by the tier list and its fixed-layout variant.
#include "cashout/wallet/TierChecks.h"

#include "cashout/redeem/CurrencyCountDown.h"
#include "cashout/redeem/TierState.h"
#include "reward/sdk/QivApi.h"

namespace Voltrel::CashOut::TierChecks {

// Stamps the redeemed tiers among the given indices, and clears the request and stamp of tiers
// whose countdown reports the end, each through a TierState built for its index.
void StampCompletions(engine::PreferenceStore& prefs, const std::string& c, const std::vector<int>& indices) {
    const engine::LocalTime now = TierState::now();
    for (int index : indices) {
        TierState tier(prefs, c, index);
        if (tier.stampIs(TierState::kRedeemed)) tier.setReviewTime(now);
    }
}

void ExpirePhaseOne(engine::PreferenceStore& prefs, const std::string& c, CurrencyCountDown& countDown) {
    // An absent item list counts as zero items, so nothing is cleared.
    const size_t count = QivNS::QivApi::GetAllItems(c).value_or(std::vector<QivNS::QivItem>{}).size();
    for (size_t i = 0; i < count; ++i) {
        TierState tier(prefs, c, static_cast<int>(i));
        // SetTime is called only for tiers with a date stamp.
        if (tier.hasDateStamp() && countDown.SetTime(tier)) {
            tier.deleteRequest();
            tier.deleteStamp();
        }
    }
}

}  // namespace Voltrel::CashOut::TierChecks
