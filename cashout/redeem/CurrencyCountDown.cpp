// Phase one runs on the network clock; an unreadable stamp ends it like an expiry instead of stalling the tier.
#include "cashout/redeem/CurrencyCountDown.h"

#include <algorithm>

#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/RedeemTexts.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "services/localization/LanguageTool.h"
#include "services/messaging/CashOutInfo.h"
#include "services/ui/Tool.h"

namespace Voltrel::CashOut {

namespace {

// Runs the phase-one count-down. The deadline is the tier's stored stamp plus 12 hours, kept in
// orgTime; InitStamp, SetStamp and SetTime derive it, and onUpdate draws the time left until it
// ends the phase. InitStamp or SetTime must bind a tier first, because onUpdate idles without a
// currency. A video counter's name contains the stamp, so both have to change together.
std::string counterName(std::string_view stamp) { return std::string(PreferenceKey::CashShowADKeys) + std::string(stamp); }

}  // namespace

std::string CurrencyCountDown::InitStamp(TierState& tier) {
    _stampIndex = tier.k();
    _currency = tier.currency();
    _index = tier.index();
    if (const auto start = tier.stampTime()) {
        orgTime = *start + kPhaseOne;
        return *tier.stamp();
    }
    // Only a missing or unreadable stamp is replaced; a marker such as "9" is returned as it
    // stands and leaves orgTime alone.
    if (!tier.stamp() || tier.hasDateStamp()) SetStamp(tier);
    return tier.stamp().value_or("");
}

void CurrencyCountDown::SetStamp(TierState& tier) {
    const engine::LocalTime now = TierState::now();
    const std::string stamp = engine::formatDateTime(now);
    std::vector<std::string> names = ToolUtil::Tool::GetStringArray(PreferenceKey::CashShowADKeys);
    // Built before setStamp overwrites the stamp, or the old counter could no longer be found and
    // would stay in the list.
    const std::string previous = counterName(tier.stamp().value_or(""));
    auto found = std::find(names.begin(), names.end(), previous);
    if (found != names.end()) *found = counterName(stamp);
    else names.push_back(counterName(stamp));
    ToolUtil::Tool::SetStringArray(PreferenceKey::CashShowADKeys, names);
    tier.setStamp(stamp);
    orgTime = now + kPhaseOne;
}

bool CurrencyCountDown::SetTime(TierState& tier) {
    _stampIndex = tier.k();
    _currency = tier.currency();
    _index = tier.index();
    if (!tier.hasDateStamp()) return false;
    const auto start = tier.stampTime();
    if (!start) {
        _log.line("stamp of ", tier.k(), " is not a date-time: ", *tier.stamp(), "; the tier starts over");
    } else {
        orgTime = *start + kPhaseOne;
        // The exact deadline still counts as running: a stamp of 08:00 gives false at 20:00 and
        // true just after.
        if (TierState::now() <= *orgTime) return false;
    }
    tier.deleteStamp();
    sendMessage(CashOutInfo::SetPrizeItemList);
    return true;
}

void CurrencyCountDown::AddTime() {
    // Moves the deadline in memory only; InitStamp and SetTime derive it from the stored stamp
    // again.
    if (orgTime) *orgTime += kPhaseOne;
}

void CurrencyCountDown::onUpdate(double) {
    if (!orgTime || _currency.empty()) return;
    const engine::LocalTime now = TierState::now();
    if (now < *orgTime) {
        if (_nowTime) _nowTime->setText(RedeemTexts::DeliveryTime(*orgTime - now, LanguageTool.get()));
        return;
    }
    if (_nowTime) _nowTime->setText("00h00m00s");
    // Cleared before the tier is touched, so the expiry below runs once and later frames return at
    // the first check.
    orgTime.reset();
    TierState tier(engine().prefs(), _currency, _index);
    // A tier that moved on to the queue meanwhile keeps its state.
    if (!tier.hasDateStamp()) {
        object().setActive(false);
        return;
    }
    const bool unanswered = tier.deleteRequest();  // which tells of a request that never had an answer
    tier.deleteStamp();
    object().setActive(false);
    sendMessage(CashOutInfo::SetPrizeItemList);
    if (!unanswered) RedeemTexts::Tip(RedeemTexts::kNotReached);
}

}  // namespace Voltrel::CashOut
