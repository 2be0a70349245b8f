// The gift chest's offer cycle; its clock stops while an ad or a cash-out form is on screen.
#include "engagement/chest/CashOutChestBtn.h"

#include <array>
#include <string>

#include "ads/CAd.h"
#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "engagement/common/EngagementKeys.h"
#include "engagement/common/Wobble.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

namespace Voltrel::Engagement {

using CashOut::CashOutInstance;
using CashOut::CashOutCurrency;
using CashOut::CashOutManager;

namespace {

// Alternates a gift chest between a hidden wait and a timed offer, driven by two scheduler timers
// whose ids are zero while idle. A cash-out message starts the cycle or stops both timers. A click
// picks the gift from a saved counter and hands it to the receive flow, and the callback passed
// along advances the counter, hides the chest and starts the next wait.
struct GiftReward {
    const char* currency;
    const char* event;
};

// Indexed by "CashOutChestCount": 0 is the first chest ever, paid without a video.
constexpr std::array<GiftReward, 4> kGifts{{{"PayPal", "GiftPP"}, {"BTC", "GiftBTC"}, {"Amazon", "GiftAM"},
                                            {"PayPal", "GiftPP"}}};

// The cast drops the fraction, so 19.9 shows as "19s".
std::string seconds(float time) { return std::to_string(static_cast<int>(time)) + "s"; }

}  // namespace

void CashOutChestBtn::OnStarted() {
    // Remembers the resting size as the base for each wobble; without a chest object it stays 1.
    if (_chest) _scale = _chest->localScale().x;
}

void CashOutChestBtn::IsCashOutBool(const MessageEntity*) {
    if (!CashOutManager::CashOutBool) {
        stopCountDown();
        if (_next != 0) cancelInvoke(_next);
        _next = 0;
        object().setActive(false);
        return;
    }
    // Starts a wait only when neither timer runs, so a repeated message cannot restart a wait or
    // cut an offer short.
    if (_next == 0 && _countDown == 0) wait();
}

void CashOutChestBtn::wait() {
    _next = invoke(_awaitTime, [this] {
        // Cleared first because the timer has fired; a stale id would make later checks believe a
        // wait is still pending.
        _next = 0;
        GiftChest();
    });
}

void CashOutChestBtn::stopCountDown() {
    if (_countDown != 0) cancelInvoke(_countDown);
    _countDown = 0;
}

void CashOutChestBtn::GiftChest() {
    _time = _sustainTime;
    if (_countDownText) _countDownText->setText(seconds(_time));
    // Drops a countdown still running, otherwise two timers would tick the same offer down at
    // double speed.
    stopCountDown();
    _countDown = invokeRepeating(1, 1, [this] { CountDown(); });
    if (_filled) _filled->setFillAmount(1);
    object().setActive(true);
    SetAnim();
}

void CashOutChestBtn::CountDown() {
    // Returning before the decrement is what pauses the offer: the remaining time stays put and
    // the next tick tries again.
    if (CashOutManager::FormCount != 0 || Voltrel::Ad::CAd::Ad().isAdTime) return;
    // Text is written before the decrement, so with 20 seconds the first tick still shows "20s"
    // and the twentieth shows "1s" before hiding the chest.
    if (_countDownText) _countDownText->setText(seconds(_time));
    _time -= 1;
    if (_time <= 0) {
        stopCountDown();
        object().setActive(false);
        wait();
    }
    if (_filled) engine::fillTo(*_filled, _time / _sustainTime, 1).boundTo(_filled->object()).asDecoration();
}

void CashOutChestBtn::SetAnim() {
    if (!_chest) return;
    // Repeats itself: wobble, pause of 2, wobble again. Each callback rechecks the reference and
    // the active flag, so the loop ends once the chest is gone or hidden.
    Wobble(*_chest, _scale, [self = engine::Ref<CashOutChestBtn>(this)] {
        if (!self || !self->object().activeSelf()) return;
        self->invoke(2, [self] {
            if (self && self->object().activeSelf()) self->SetAnim();
        });
    });
}

void CashOutChestBtn::OnClick() {
    CashOutBtn::OnClick();
    const int count = engine().prefs().getInt(std::string(EngagementKeys::CashOutChestCount));
    // A stored count outside 0 to 3 falls back to entry 1, which needs a video, never to the free
    // first gift.
    const GiftReward gift = kGifts[static_cast<size_t>(count >= 0 && count <= 3 ? count : 1)];
    const engine::Ref<CashOutChestBtn> self(this);
    // The counter moves only through this callback, so a video that pays nothing leaves the same
    // gift on offer.
    const auto finish = [self] {
        if (self) self->Finish();
    };
    if (count == 0) {
        CashOutInstance::Instance().OpenRecvieView(gift.currency, gift.event, finish);
        return;
    }
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        CashOutCurrency::Currency_PayPal, "CashOutChestBtn",
        [gift, finish] { CashOutInstance::Instance().OpenRecvieView(gift.currency, gift.event, finish); }, [] {},
        [] {});
}

void CashOutChestBtn::Finish() {
    engine::PreferenceStore& prefs = engine().prefs();
    const std::string key(EngagementKeys::CashOutChestCount);
    int count = prefs.getInt(key) + 1;
    // The count runs 0, 1, 2, 3, 1, 2, 3; it never returns to 0, so the gift without a video is
    // not repeated.
    if (count > 3) count = 1;
    prefs.setInt(key, count);
    stopCountDown();
    object().setActive(false);
    if (_next == 0) wait();
}

}  // namespace Voltrel::Engagement
