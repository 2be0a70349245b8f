// Feature timelines from the chest's wait and offer, the returning button's delay and the banknote's rest.
#include "economy/FeatureTimes.h"

#include "cashout/CurrencyFlyCash.h"
#include "engagement/chest/CashOutChestBtn.h"
#include "engagement/common/CashOutReturningBtn.h"

namespace economy {
namespace {

// The intervals are brought to whole seconds, any fraction dropped, so that all timeline sums stay
// in integers.
constexpr auto kAwait = static_cast<std::int64_t>(Voltrel::Engagement::CashOutChestBtn::kAwaitTime);
constexpr auto kSustain = static_cast<std::int64_t>(Voltrel::Engagement::CashOutChestBtn::kSustainTime);
constexpr std::int64_t kReturn = Voltrel::Engagement::CashOutReturningBtn::kReturnSeconds;
constexpr auto kRest = static_cast<std::int64_t>(Voltrel::CashOut::CurrencyFlyCash::kRestSeconds);

}  // namespace

std::int64_t FeatureTimes::FirstChest() { return kAwait; }
// The result counts from the same origin as `shown`. A chest shown at 100 and taken gives 102 +
// kAwait; one left alone first stays for its full kSustain.
std::int64_t FeatureTimes::NextChest(std::int64_t shown, bool taken) {
    return shown + (taken ? kCollectSeconds : kSustain) + kAwait;
}
std::int64_t FeatureTimes::FirstRain() { return kReturn; }
std::int64_t FeatureTimes::NextRain(std::int64_t shown) { return shown + kRainSeconds + kReturn; }
std::int64_t FeatureTimes::FirstBanknote() { return kRest; }
// The rest begins when the note is gone: shown at 100, that is 102 after a tap and 130 after an
// undisturbed drift. PlayerRun passes absolute times here, since the banknote outlasts a level.
std::int64_t FeatureTimes::NextBanknote(std::int64_t shown, bool tapped) {
    return shown + (tapped ? kCollectSeconds : kBanknoteDrift) + kRest;
}

}  // namespace economy
