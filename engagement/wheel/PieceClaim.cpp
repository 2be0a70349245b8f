// One piece offer on screen at a time; whatever way it is collected, it is credited once and completes once.
#include "engagement/wheel/PieceClaim.h"

#include <utility>

#include "ads/CAd.h"
#include "cashout/CashOutCurrency.h"
#include "cashout/MessageArgs.h"
#include "engagement/common/EngagementUi.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"
#include "services/ui/CATool.h"

namespace Voltrel::Engagement {

namespace {

// Carries one offer from pop-up to payout. InitIphone12Ad stores the offer and raises _offering,
// which stays up through the video and the icon flight, so a second offer is refused until this
// one ends. The button handlers hide the pop-up and run the completion action. FlyThenCollect then
// records the amount as a promise, and CollectCash pays it once the icons land. Closing, or the
// video's second callback, ends the offer unpaid.
std::string TwoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

void PieceClaim::onStart() {
    const engine::Ref<PieceClaim> self(this);
    auto on = [self](void (PieceClaim::*method)()) {
        return [self, method] {
            if (self) (self.get()->*method)();
        };
    };
    if (noADBtn) noADBtn->clicked().add(on(&PieceClaim::ClickNoAdBtn));
    if (watchAdBtn) watchAdBtn->clicked().add(on(&PieceClaim::ClickWatchAdBtn));
    if (closeBtn) closeBtn->clicked().add(on(&PieceClaim::CloseIphone12Ad));
}

bool PieceClaim::InitIphone12Ad(const std::string& currency, const std::string& state) {
    return InitIphone12Ad(currency, state, QivNS::QivApi::ShowCollectWithEvent(currency, state));
}

bool PieceClaim::InitIphone12Ad(const std::string& currency, const std::string& state, const QivNS::CanShowResult& offer) {
    if (_offering || !offer.canShow) {
        _del = nullptr;
        return false;
    }
    _currency = currency;
    _state = state;
    _canShowResult = offer;
    if (puzzleCountText)
        puzzleCountText->setText(TwoDecimals(QivNS::QivApi::GetCash(std::string(CashOut::CashOutCurrency::Currency_iPhone12))));
    if (increaseText) increaseText->setText(TwoDecimals(offer.value));
    // Only doubleRule pays twice: an offer of 0.50 is credited as 1.00, while increaseText still
    // shows 0.50.
    _multiple = offer.pickCondition == QivNS::PickCondition::doubleRule ? 2 : 1;
    _offering = true;
    // A nopop offer is collected at once without opening the pop-up, so its completion action must
    // already be in _del.
    if (offer.pickCondition == QivNS::PickCondition::nopop) {
        RunDel();
        FlyThenCollect();
        return true;
    }
    // Every remaining condition except direct needs the video, including doubleRule; one of the
    // two collect buttons is shown, never both.
    const bool video = offer.pickCondition != QivNS::PickCondition::direct;
    if (watchAdBtn) watchAdBtn->object().setActive(video);
    if (noADBtn) noADBtn->object().setActive(!video);
    Show(multipleObj, _multiple == 2);
    ShowIphone12Ad();
    Show(flashLight, true);
    // A timer left from an earlier offer would bring up the close button too early for this one.
    cancelInvoke(_noThanksTimer);
    _noThanksTimer = invoke(3, [this] {
        if (closeBtn && _offering) closeBtn->object().setActive(true);
    });
    return true;
}

void PieceClaim::ShowIphone12Ad() {
    Show(iphone12AdObj, true);
    if (closeBtn) closeBtn->object().setActive(false);
    if (iphone12Trans) {
        iphone12Trans->setLocalScale({0.7f, 0.7f, 0.7f});
        engine::scaleTo(*iphone12Trans, 1.0f, 0.3).withEase(engine::Ease::InOutBack).boundTo(*iphone12Trans);
    }
}

void PieceClaim::Hide() {
    cancelInvoke(_noThanksTimer);
    Show(iphone12AdObj, false);
}

void PieceClaim::RunDel() {
    // The action is taken out and the member emptied before the call, so it cannot run twice, and
    // a new _del set from inside it is not wiped afterwards.
    Action del = std::move(_del);
    _del = nullptr;
    if (del) del();
}

void PieceClaim::ClickNoAdBtn() {
    if (!_offering) return;
    Hide();
    RunDel();
    FlyThenCollect();
}

void PieceClaim::ClickWatchAdBtn() {
    if (!_offering) return;
    Hide();
    // The callbacks can arrive after this component is gone, so each tests the reference before
    // touching a member.
    const engine::Ref<PieceClaim> self(this);
    PlayRewardedVideo(
        _currency, _state,
        [self] {
            if (!self) return;
            self->RunDel();
            self->FlyThenCollect();
        },
        [self] {
            if (!self) return;
            self->_del = nullptr;
            self->_offering = false;
        });
}

void PieceClaim::CloseIphone12Ad() {
    if (!_offering) return;
    _del = nullptr;
    // Cleared before the ad starts, so clicks on the still visible pop-up do nothing; it shrinks
    // and hides only in the ad's callback.
    _offering = false;
    cancelInvoke(_noThanksTimer);
    const engine::Ref<PieceClaim> self(this);
    Ad::CAd::Ad().ShowInterstitialAd(_currency, _state, [self] {
        if (!self) return;
        auto hide = [self] {
            if (self) self->Hide();
        };
        if (!self->iphone12Trans) return hide();
        engine::scaleTo(*self->iphone12Trans, 0.7f, 0.3).withEase(engine::Ease::InOutBack).boundTo(*self->iphone12Trans).whenDone(hide);
    });
}

void PieceClaim::FlyThenCollect() {
    // The multiple goes into a copy, so Offer() keeps reporting the undoubled value.
    QivNS::CanShowResult credited = _canShowResult;
    credited.value *= _multiple;
    // Promised before the icons start, so that onDestroy can still pay if the flight is cut short.
    _promise = QivNS::QivApi::PromiseCash(credited);
    const engine::Ref<PieceClaim> self(this);
    auto collect = [self] {
        if (self) self->CollectCash();
    };
    engine::SceneObject* from = FlyFrom ? FlyFrom.get() : &object();
    // With no target or no sprite there is nothing to fly, and the pieces are collected
    // immediately.
    if (!MovePos || Img.empty()) return collect();
    ToolUtil::CATool::CreatorGoldEffect(*from, Img, collect, *MovePos);
}

void PieceClaim::CollectCash() {
    if (!_offering) return;
    // Lowered before Collected runs, so that callback may open the next offer, and a repeated
    // collect stops at the check above.
    _offering = false;
    // Zeroing the promise while paying it keeps onDestroy from paying the same one again.
    QivNS::QivApi::PayPromised(std::exchange(_promise, 0));
    CashOut::sendMessage(CashOutInfo::RefreshCash);
    if (Collected) Collected();
}

// Icons cut short still pay what the player collected.
void PieceClaim::onDestroy() { QivNS::QivApi::PayPromised(std::exchange(_promise, 0)); }

}  // namespace Voltrel::Engagement
