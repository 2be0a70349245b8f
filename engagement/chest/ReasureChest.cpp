// A treasure chest's offer, its video and its pay-out; each showing of the panel lets it be picked once.
#include "engagement/chest/ReasureChest.h"

#include <cstdio>

#include "ads/CAd.h"
#include "cashout/CashOutCurrency.h"
#include "cashout/MessageArgs.h"
#include "engagement/chest/ReasureChestMrg.h"
#include "reward/sdk/QivApi.h"
#include "services/audio/MusicUtil.h"
#include "services/messaging/CashOutInfo.h"
#include "services/ui/CATool.h"
#include "services/ui/TipsView.h"

namespace Voltrel::Engagement {

using CashOut::CashOutCurrency;
using CashOut::sendMessage;

// Runs one chest of the treasure panel from offer to payment. Each enabling asks the reward rules
// what this chest may pay under its own currency and event, and either hides the chest or shows
// the amount. A click requests a video; completion marks the chest as paid, promises the cash and
// pays it after the coin effect. The chest reports to the ReasureChestMrg above it when it has
// nothing to offer and whenever the panel may be closed.
std::string ReasureChest::EventOf(CurrencyState state) {
    switch (state) {
        case CurrencyState::BoxPP1: return std::string(CashOutCurrency::Currency_ChestPP1);
        case CurrencyState::BoxPP2: return std::string(CashOutCurrency::Currency_ChestPP2);
        case CurrencyState::BoxAM1: return std::string(CashOutCurrency::Currency_ChestAM1);
        case CurrencyState::BoxAM2: return std::string(CashOutCurrency::Currency_ChestAM2);
    }
    return std::string(CashOutCurrency::Currency_ChestPP1);
}

void ReasureChest::onCreate() {
    // Both strings must be set before onEnable, which queries the reward rules with them.
    _currencyType = _type == CurrencyType::Amazon ? "Amazon" : "PayPal";
    _currencyState = EventOf(_state);
}

void ReasureChest::onStart() {
    if (!_reasureChestBtn) return;
    // Starts locked, and nothing in this class unlocks it, so clicks wait until other code makes
    // the button interactable.
    _reasureChestBtn->setInteractable(false);
    _reasureChestBtn->clicked().add([self = engine::Ref<ReasureChest>(this)] {
        if (self) self->OnClick();
    });
}

void ReasureChest::onEnable() {
    // Clearing both flags makes the chest pickable again in each showing.
    _paid = false;
    _asking = false;
    _canShowResult = QivNS::QivApi::ShowCollectWithEvent(_currencyType, _currencyState);
    if (!_canShowResult.canShow) {
        object().setActive(false);
        // A chest without an offer still reports itself, so the manager does not wait for one that
        // will not appear.
        if (auto* games = object().componentInParent<ReasureChestMrg>()) games->ChestSettled();
        return;
    }
    if (_moneyText) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", _canShowResult.value);
        _moneyText->setText(text);
    }
    ShowCover(false);
    // Scaled to nothing, the chest is active but invisible until something scales it up.
    object().setLocalScale({0, 0, 0});
}

void ReasureChest::ShowCover(bool covered) {
    if (_reasureChestImg) _reasureChestImg->setActive(covered);
    if (_moneyText) _moneyText->object().setActive(!covered);
}

void ReasureChest::OnClick() {
    // Ignores further clicks while a video is pending or after payment, so one showing cannot pay
    // twice.
    if (_asking || _paid) return;
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn");
    // Set before the request, so a callback that runs at once can clear it without being
    // overwritten.
    _asking = true;
    const engine::Ref<ReasureChest> self(this);
    Voltrel::Ad::CAd::Ad().ShowRewardAd(
        _currencyType, _currencyState,
        [self] {
            if (self) self->VideoCompleted();
        },
        [self] {
            if (!self) return;
            // Releases the chest without marking it paid, so the player can try it again in the
            // same showing.
            self->_asking = false;
            self->showClose();
            ToolUtil::TipsView::OpenTipsView("Skip ads, lose rewards.");
        },
        [self] {
            if (!self) return;
            self->_asking = false;
            self->showClose();
            ToolUtil::TipsView::OpenTipsView("Ad is not ready yet, please try again later.");
        });
}

void ReasureChest::VideoCompleted() {
    _asking = false;
    _paid = true;
    // Index into both MovePos and Coin, which must keep the same order: 0 PayPal, 1 Amazon.
    const size_t coin = _currencyType == "Amazon" ? 1 : 0;
    // Promised now, so a quit while the coins fly cannot lose it; paid once, when they land, even if the panel
    // closed meanwhile.
    const auto collect = [promise = QivNS::QivApi::PromiseCash(_canShowResult)] {
        // Uses only the captured promise and not the chest, so it still works after the chest is
        // destroyed.
        QivNS::QivApi::PayPromised(promise);
        sendMessage(CashOutInfo::RefreshCash);
    };
    engine::SceneObject* panel = object().parent();
    // Prefers the panel's parent as host, so the coins are not children of the panel and do not
    // vanish when it is hidden.
    engine::SceneObject* effects = panel && panel->parent() ? panel->parent() : panel;
    // Without a host or a coin target there is no flight to wait for, so the payment happens at
    // once.
    if (effects && MovePos[coin]) ToolUtil::CATool::CreatorGoldEffect(*effects, Coin[coin], collect, *MovePos[coin]);
    else collect();
    ShowCover(false);
    if (_reasureChestBtn) _reasureChestBtn->setInteractable(false);
    showClose();
}

void ReasureChest::showClose() {
    // Looks the manager up on each call and does nothing if the chest has none above it.
    if (auto* games = object().componentInParent<ReasureChestMrg>()) games->ShowClose();
}

}  // namespace Voltrel::Engagement
