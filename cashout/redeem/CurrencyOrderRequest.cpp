// The queue counts videos in the store, so it runs on whether or not its panel is open.
#include "cashout/redeem/CurrencyOrderRequest.h"

#include "cashout/CashOutCurrency.h"
#include "cashout/MessageArgs.h"
#include "cashout/redeem/RedeemTexts.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/localization/LanguageMgr.h"
#include "services/localization/LanguageTool.h"
#include "services/messaging/CashOutInfo.h"

namespace Voltrel::CashOut {

// Runs the order queue of one tier against a start and a video count kept in the store. Init binds
// the panel to the tier and starts or resumes its queue, onUpdate shows the time left and ends the
// queue after 72 hours, and AddOrderAD counts videos for a given tier, redrawing the panel only if
// it shows that one. Init has to run before the panel is enabled, because onEnable builds its text
// from the currency and target set there.
void CurrencyOrderRequest::showCount(int count) {
    if (_adText) _adText->setText(std::to_string(count) + "/" + std::to_string(TierState::kQueueVideos));
    if (_adBar)
        engine::fillTo(*_adBar, static_cast<float>(count) / TierState::kQueueVideos, 0.5).boundTo(_adBar->object());
}

void CurrencyOrderRequest::expire(TierState& tier) {
    _isOrderTime = false;
    tier.clearQueue();
    object().setActive(false);
    RedeemTexts::Tip(RedeemTexts::kNotReached);
}

bool CurrencyOrderRequest::Init(const std::string& c, int i) {
    _currencyType = c;
    _moneyIndex = i;
    TierState tier(engine().prefs(), c, i);
    const engine::LocalTime now = TierState::now();
    const engine::LocalTime start = tier.queueStart().value_or(now);
    // The start is written only once, so reopening the panel never extends the queue: one started
    // Monday at 10:00 ends Thursday at 10:00.
    if (!tier.queueStart()) tier.setQueueStart(start);
    _isOrderTime = true;
    _orderLastTime = start + kQueueLength;
    _adTarget = TierState::kQueueVideos;
    if (*_orderLastTime > now) {
        // AddOrderAD ignores a queue without a count, so a zero has to be stored before the first
        // video.
        if (!tier.queueCount()) tier.setQueueCount(0);
        showCount(tier.queueCount().value_or(0));
        return true;
    }
    expire(tier);
    // The rebuild comes half a second later, after the caller has received false and finished its
    // own step.
    invoke(0.5, [] { sendMessage(CashOutInfo::SetPrizeItemList); });
    return false;
}

void CurrencyOrderRequest::onEnable() {
    const std::string insert = "<color=#FF7B00>" + std::to_string(static_cast<int>(_adTarget)) + "</color>";
    // The English sentence is itself the lookup key, so a change of wording here needs the same
    // change in the language data.
    const char* key = _currencyType == CashOutCurrency::Currency_BTC
                          ? "BTC network is crowded now, watch * videos to apply direclty without waiting."
                          : "Watch * videos to apply directly without waiting";
    if (_orderText) _orderText->setText(ToolUtil::LanguageMgr::GetValueToKey(key, insert));
}

void CurrencyOrderRequest::onUpdate(double) {
    if (!_isOrderTime || !_orderLastTime) return;
    const engine::LocalTime now = TierState::now();
    if (now < *_orderLastTime) {
        if (_timeText) _timeText->setText(RedeemTexts::DeliveryTime(*_orderLastTime - now, Tool.get()));
        return;
    }
    TierState tier(engine().prefs(), _currencyType, _moneyIndex);
    // A queue completed meanwhile ("9", then "1") is never wiped by its old deadline.
    if (!tier.stampIs(TierState::kQueue)) {
        _isOrderTime = false;
        object().setActive(false);
        return;
    }
    // This also clears _isOrderTime, so the next frame does not expire the queue again.
    expire(tier);
    sendMessage(CashOutInfo::SetPrizeItemList);
}

void CurrencyOrderRequest::AddOrderAD(const std::string& c, int i) {
    TierState tier(engine().prefs(), c, i);
    const auto count = tier.queueCount();
    const auto start = tier.queueStart();
    // Only a running queue counts: a completed one keeps its count and start but must never expire.
    if (!count || !start || !tier.stampIs(TierState::kQueue)) return;
    _adTarget = TierState::kQueueVideos;
    if (*start + kQueueLength > TierState::now()) {
        tier.setQueueCount(*count + 1);
        if (c == _currencyType && i == _moneyIndex) showCount(*count + 1);
        // With 79 stored, this video writes 80 and then the marker; the stamp check above makes
        // later videos leave the finished queue alone.
        if (*count + 1 >= TierState::kQueueVideos) tier.setStamp(TierState::kQueueComplete);
        return;
    }
    // A video that ends at or after the deadline is not counted; it clears the queue without a tip
    // or a rebuild message.
    tier.clearQueue();
}

}  // namespace Voltrel::CashOut
