// Tier buttons are made on every page rebuild and read everything from the stored tier state.
#include "cashout/wallet/CurrencyBtn.h"

#include "cashout/CashOutCurrency.h"
#include "cashout/CashText.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/CurrencyConditionView.h"
#include "cashout/redeem/CurrencyCountDown.h"
#include "cashout/redeem/CurrencyOrderRequest.h"
#include "cashout/redeem/RedeemRequests.h"
#include "cashout/redeem/RedeemTexts.h"
#include "cashout/redeem/TierState.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/audio/MusicUtil.h"
#include "services/localization/LanguageMgr.h"
#include "services/localization/LanguageTool.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "services/ui/WaitToDoSomething.h"

namespace Voltrel::CashOut {

namespace {

// Step labels sit on the tier's light plate: a reached step in deep green, a step ahead in muted grey.
constexpr engine::Color kAhead{0.55f, 0.52f, 0.6f, 1};
constexpr engine::Color kDone{0.12f, 0.55f, 0.3f, 1};
// Video target of the all-balance tier, which has no prize item whose conditions could supply one.
constexpr int kAllBalanceVideos = 30;

void show(const engine::Ref<engine::Text>& text, bool shown) {
    if (text) text->object().setActive(shown);
}

}  // namespace

void CurrencyBtn::onCreate() {
    _messages.listen(*this, {
        {CashOutInfo::IsCurrencyBtnOnClick, &CurrencyBtn::OnIsCurrencyBtnOnClick},
        {CashOutInfo::AmendInitLanguageTool, &CurrencyBtn::loadPicture},
    });
}

void CurrencyBtn::onDestroy() {
    _messages.clear();
}

// Both SetMoneyText overloads end here. Currency and index must be stored before IsOnClick and
// loadPicture, which read them to find the tier's state and choose the picture.
void CurrencyBtn::setUp(const std::string& c, int index) {
    // Cleared so that IsOnClick can enable the button anew for the tier it now stands for.
    _isOnClick = false;
    _moneyIndex = index;
    _currencyType = c;
    // Every tier button forwards its taps, the all-balance one too, so it still works after its automatic press.
    if (!_wired && _currencyBtn) {
        _currencyBtn->setInteractable(true);
        _currencyBtn->clicked().add(engine::callOn(*this, &CurrencyBtn::OnClickPayPalBtn));
        // Keeps the click handler from being added again when the same button is set up twice;
        // otherwise one tap would send the message twice.
        _wired = true;
    }
    // Hidden first, since IsOnClick only ever shows the lock.
    if (_Lock) _Lock->setActive(false);
    IsOnClick();
    sendMessage(CashOutInfo::CurrencyIsUnlocking, object().name());
    loadPicture();
}

void CurrencyBtn::SetMoneyText(const std::string& c, const QivNS::QivItem& item, int index) {
    _prizeItem = item;
    if (_moneyText)
        _moneyText->setText(c == CashOutCurrency::Currency_BTC
                                ? CashText::ShowCashText(item.value, 2, 2)
                                : ToolUtil::LanguageMgr::GetValueToKey("$") + CashText::ShowCashText(item.value, 0, 1));
    setUp(c, index);
}

void CurrencyBtn::SetMoneyText(const std::string& c) {
    // An item left from an earlier use would not belong to the all-balance tier.
    _prizeItem.reset();
    // The amount is shown exactly as the stored text has it, without the formatting the other
    // tiers get.
    if (_moneyText)
        _moneyText->setText(ToolUtil::LanguageMgr::GetValueToKey("$") +
                            engine().prefs().getString(PreferenceKey::TemporaryCurrencyMoney));
    setUp(c, PreferenceKey::AllBalanceTier);
}

void CurrencyBtn::loadPicture(const MessageEntity*) {
    // BTC tiers keep the picture they have, as do buttons without a sprite name.
    if (_currencyType == CashOutCurrency::Currency_BTC || PaypalTopName.empty() || !_picture) return;
    _picture->setSprite(ToolUtil::LanguageMgr::GetImg(PaypalTopName));
}

void CurrencyBtn::OnIsCurrencyBtnOnClick(const MessageEntity*) {
    // An inactive button skips the message; its state is evaluated again at the next setUp.
    if (isActiveAndEnabled()) IsOnClick();
}

// A tier whose request flag is 1 shows the lock and stops forwarding taps. An absent flag or
// another value, such as 2 for a sent request, enables the button if it has not been enabled since
// setUp.
void CurrencyBtn::IsOnClick() {
    if (TierState(engine().prefs(), _currencyType, _moneyIndex).request() == TierState::kConditionsMet) {
        if (_Lock) _Lock->setActive(true);
        _isOnClick2 = false;
    } else if (!_isOnClick) {
        _isOnClick = _isOnClick2 = true;
    }
}

// The sound plays even when the tap is not forwarded. Both flags must be set: _isOnClick2 is the
// one that a locked tier clears.
void CurrencyBtn::OnClickPayPalBtn() {
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn2");
    // The currency keeps a delayed press (the all-balance tier's automatic one) on its own page.
    if (_isOnClick && _isOnClick2) sendMessage(CashOutInfo::OnClickCurrencyBtn, object().name(), _currencyType);
}

void CurrencyBtn::OnClickPayPal() {
    // The press comes 0.1 seconds later, by which time a page rebuild may have removed the button,
    // hence the checked reference.
    ToolUtil::WaitToDoSomething::Instance().WaitForTimeToDo(0.1, [self = engine::Ref<CurrencyBtn>(this)] {
        if (self) self->OnClickPayPalBtn();
    });
}

// Shows the videos counted under this stamp against the tier's target. With a target of 5, 2
// videos give "2/5" and a bar at 0.4, while 7 give "7/5" with the bar held at 1.
void CurrencyBtn::videoBar(const std::string& stamp) {
    int target = kAllBalanceVideos;
    if (_moneyIndex != PreferenceKey::AllBalanceTier) {
        // Stays 0 when the tier has no video condition; the bar below is then drawn full, which
        // also avoids dividing by zero.
        target = 0;
        if (_prizeItem)
            for (const auto& condition : _prizeItem->conditions)
                if (condition.name == CurrencyConditionView::kShowAdNumber) {
                    target = condition.value;
                    break;
                }
    }
    const int shown = TierState::videos(stamp);
    if (adText)
        adText->setText(ToolUtil::LanguageMgr::GetValueToKey("You must watch more * videos to active order",
                                                            "<color=#FFD563>" + std::to_string(target) + "</color>"));
    if (barNum) barNum->setText(std::to_string(shown) + "/" + std::to_string(target));
    if (barImg)
        engine::fillTo(*barImg, target > 0 ? std::min(1.0f, static_cast<float>(shown) / static_cast<float>(target)) : 1.0f, 0.5)
            .boundTo(barImg->object());
}

// Picks one of three looks from the stamp. "1" is redeemed with a full step bar, "10" is the queue
// at 0.6, and everything else, including no stamp at all, is the video and count-down phase at
// 0.3. The first two return early so that the later steps do not overwrite them.
void CurrencyBtn::UpdateContent() {
    TierState tier(engine().prefs(), _currencyType, _moneyIndex);
    // An absent stamp becomes empty text, which matches neither marker and so falls through to the
    // count-down phase.
    const std::string stamp = tier.stamp().value_or("");
    // Reached steps take the language tool's colour 1, or the deep green when no tool is assigned.
    const engine::Color highlight = LanguageTool ? LanguageTool->GetColor(1) : kDone;
    const auto step = [this](float fill) {
        if (_stepBar) _stepBar->setFillAmount(fill);
    };
    if (stamp == TierState::kRedeemed) {
        step(1);
        show(adText, false);
        if (_order) _order->object().setActive(false);
        if (_countDown) _countDown->object().setActive(false);
        if (barImg) barImg->object().setActive(false);
        if (_processing) _processing->setColor(highlight);
        if (_successful) _successful->setColor(highlight);
        return;
    }
    if (stamp == TierState::kQueue) {
        step(0.6f);
        if (_order) {
            _order->object().setActive(true);
            _order->Init(_currencyType, _moneyIndex);
        }
        if (_countDown) _countDown->object().setActive(false);
        if (_processing) _processing->setColor(highlight);
        if (_successful) _successful->setColor(kAhead);
        return;
    }
    videoBar(stamp);
    // Must follow videoBar, which has just written its own text to the same label; the waiting
    // notice replaces it while the request has no answer.
    if (adText && RedeemRequests::Instance().Waiting(_currencyType, _moneyIndex))
        adText->setText(ToolUtil::LanguageMgr::GetValueToKey(RedeemTexts::kRequestWaiting));
    if (_order) _order->object().setActive(false);
    if (_countDown) {
        _countDown->object().setActive(true);
        // The count-down works from the same tier object, so it reads the state this method has
        // just judged.
        _countDown->SetTime(tier);
    }
    step(0.3f);
    if (_processing) _processing->setColor(kAhead);
    if (_successful) _successful->setColor(kAhead);
}

}  // namespace Voltrel::CashOut
