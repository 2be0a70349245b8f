// The waiting day is counted from the first time cash-out was evaluated, on the network clock.
#include "cashout/redeem/TimeleftView.h"

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutManager.h"
#include "cashout/CashText.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/CurrencyCashView.h"
#include "cashout/redeem/RedeemTexts.h"
#include "cashout/redeem/TierState.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"
#include "services/audio/MusicUtil.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace Voltrel::CashOut {

namespace {

// Decides whether the player may pass from the waiting panel to the PayPal page and shows the
// balance and the time left meanwhile. SaveStamp fixes the end of the wait, and the time check
// answers false until it has run. On start, on a condition message and on the exchange button, the
// view first requires stored PayPal details, then a sufficient balance or an elapsed wait. Passing
// goes through goToPayPal, which stores a flag, hides the panel and sends the message that opens
// the page.
const std::string kPayPal(CashOutCurrency::Currency_PayPal);

std::string dollars(double amount, int decimals) {
    return ToolUtil::LanguageMgr::GetValueToKey("$") + CashText::ShowCashText(amount, decimals, 1);
}

}  // namespace

// The first call stores the start and later calls reuse it, so reopening the panel does not
// prolong the wait. Stored text that does not parse counts as no start and is replaced by the
// current time.
void TimeleftView::SaveStamp(CashOutManager& manager) {
    _CashOutManager = &manager;
    auto& prefs = engine().prefs();
    const std::string key(PreferenceKey::VoltrelCashOutPayPalTimeleft);
    std::optional<engine::LocalTime> start = engine::parseDateTime(prefs.getString(key));
    if (!start) {
        start = TierState::now();
        prefs.setString(key, engine::formatDateTime(*start));
    }
    // A start at 10:00:00 gives an end at 10:00:00 the next day; onUpdate and GetIsTime both
    // compare against this value.
    orgTime = *start + std::chrono::hours(24);
}

// A missing tier list is treated like an empty one and leaves _money at 0. The balance text shows
// the last _myCash read, which GetIsEnable then refreshes.
void TimeleftView::Init() {
    _prizeItemList = QivNS::QivApi::GetAllItems(kPayPal).value_or(std::vector<QivNS::QivItem>{});
    _money = _prizeItemList.empty() ? 0 : _prizeItemList.front().value;
    if (_moneyText)
        _moneyText->setText(ToolUtil::LanguageMgr::GetValueToKey("Collect * to redeem immdeiately without waiting",
                                                                dollars(_money, 0)));
    if (_myCashText) _myCashText->setText(dollars(_myCash, 2));
}

bool TimeleftView::GetIsEnable() {
    // Has to run before the comparison, because it sets _money from the first tier.
    Init();
    _myCash = QivNS::QivApi::GetCash(kPayPal);
    if (_myCashText) _myCashText->setText(dollars(_myCash, 2));
    // The test on _money keeps the page closed when there is no tier, since any balance would
    // cover a price of 0. With a first tier of 10, a balance of 10 passes and 9.99 does not.
    return _myCash > 0 && _money > 0 && _myCash >= _money;
}

// The exact end moment already counts as over. A true answer also marks the wait over in the
// preferences, so this is more than a query.
bool TimeleftView::GetIsTime() {
    if (!orgTime || TierState::now() < *orgTime) return false;
    MarkWaitOver(engine().prefs());
    return true;
}

void TimeleftView::MarkWaitOver(engine::PreferenceStore& prefs) {
    // 2 (the all-balance tier was offered) stays: the offer and its automatic press happen once.
    if (prefs.getInt(PreferenceKey::IsPayPalTimeleft) == 0) prefs.setInt(PreferenceKey::IsPayPalTimeleft, 1);
}

// Works without a panel instance by adding the day to the stored start. A missing or unreadable
// start answers false and is not created here, unlike in SaveStamp.
bool TimeleftView::WaitIsOver(engine::PreferenceStore& prefs) {
    const auto start = engine::parseDateTime(prefs.getString(PreferenceKey::VoltrelCashOutPayPalTimeleft));
    if (!start || TierState::now() < *start + std::chrono::hours(24)) return false;
    MarkWaitOver(prefs);
    return true;
}

bool TimeleftView::hasPayPalDetails() const {
    const auto& prefs = engine().prefs();
    // Only the presence of both keys is checked, not what they contain.
    return prefs.hasKey(PreferenceKey::EMail(kPayPal)) && prefs.hasKey(PreferenceKey::Account(kPayPal));
}

void TimeleftView::goToPayPal() {
    // Stored before the message is sent, so a receiver that reads the flag finds it set.
    engine().prefs().setInt(PreferenceKey::CashOutPaypalView, 1);
    object().setActive(false);
    sendMessage(CashOutInfo::OpenPaypalView);
}

void TimeleftView::onCreate() {
    if (_closeBtn) _closeBtn->clicked().add(engine::callOn(*this, &TimeleftView::OnClickCloseBtn));
    if (_exchangeBtn) _exchangeBtn->clicked().add(engine::callOn(*this, &TimeleftView::OnClickExchangeBtn));
    _messages.listen(*this, {{CashOutInfo::OpenCurrencyConditionView, &TimeleftView::OnOpenCurrencyConditionView}});
}

void TimeleftView::onDestroy() {
    _messages.clear();
}

void TimeleftView::onStart() { OnOpenCurrencyConditionView(); }

void TimeleftView::onEnable() {
    Init();
    if (_all) {
        // Every enable starts again from the left edge position, because closing leaves the panel
        // at x 1500 on the other side.
        _all->setLocalPosition({-1500, 0, 0});
        engine::moveLocal(*_all, engine::Axis::X, 0, 0.4).boundTo(*_all);
    }
    if (_closeBtn) {
        engine::SceneObject& close = _closeBtn->object();
        // Starts from zero scale so the button pops in, also after OnClickCloseBtn has shrunk it.
        close.setLocalScale({0, 0, 1});
        engine::scaleTo(close, 1, 0.3).withEase(engine::Ease::OutBack).boundTo(close);
    }
}

void TimeleftView::onUpdate(double) {
    if (!_nowTime || !orgTime) return;
    const engine::LocalTime now = TierState::now();
    // Once the end is reached the text stays at a fixed zero instead of going through Remaining,
    // which would give "0h0m0s".
    _nowTime->setText(now < *orgTime ? RedeemTexts::Remaining(*orgTime - now) : "00h00m00s");
}

void TimeleftView::OnOpenCurrencyConditionView(const MessageEntity* entity) {
    // Details of another currency have nothing to do with the PayPal wait.
    if (const std::string currency = messageArg(entity, 0, std::string()); !currency.empty() && currency != kPayPal) return;
    if (!hasPayPalDetails()) return;
    if (_exchangeBtn)
        if (engine::SceneObject* caption = _exchangeBtn->object().findChild("Text"))
            if (auto* text = caption->component<engine::Text>()) text->setText(ToolUtil::LanguageMgr::GetValueToKey("Rebind"));
    // The balance is tried first; when it suffices, GetIsTime is not called and the wait is not
    // marked over.
    if (GetIsEnable() || GetIsTime()) goToPayPal();
}

void TimeleftView::OnClickCloseBtn() {
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn");
    if (_closeBtn) engine::scaleTo(_closeBtn->object(), 0, 0.5).withEase(engine::Ease::InBack).boundTo(_closeBtn->object());
    // Without a panel to slide there is no animation end to wait for, so the view is switched off
    // directly.
    if (!_all) {
        object().setActive(false);
        return;
    }
    engine::moveLocal(*_all, engine::Axis::X, 1500, 0.3)
        .withEase(engine::Ease::InBack)
        .whenDone([self = engine::Ref<TimeleftView>(this)] {
            // The view is switched off only after the slide, so the animation stays visible; the
            // reference is checked because the view may be gone by then.
            if (self) self->object().setActive(false);
        })
        .boundTo(*_all);
}

void TimeleftView::OnClickExchangeBtn() {
    // Missing details are asked for before balance or time is looked at, so the player can enter
    // them during the wait.
    if (!hasPayPalDetails()) {
        if (PayPalLogin) {
            // The login view is given the first PayPal tier, index 0, before it is shown.
            PayPalLogin->GetPrizeItem(kPayPal, 0);
            PayPalLogin->object().setActive(true);
        }
        return;
    }
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn");
    if (!GetIsEnable() && !GetIsTime()) {
        RedeemTexts::Tip("Have not to reach more yet.");
        return;
    }
    goToPayPal();
}

}  // namespace Voltrel::CashOut
