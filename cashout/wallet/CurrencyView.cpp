// A page's handlers act only while it is shown, except the balance refresh; the hook's direct calls always act,
// so queue videos count with the page closed. One price request and one retry timer per page at a time.
#include "cashout/wallet/CurrencyView.h"

#include <charconv>
#include <utility>

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutLinks.h"
#include "cashout/CashText.h"
#include "cashout/MessageArgs.h"
#include "cashout/redeem/CurrencyCashView.h"
#include "cashout/redeem/CurrencyConditionView.h"
#include "cashout/redeem/RedeemTexts.h"
#include "cashout/redeem/TierState.h"
#include "cashout/wallet/NewCurrencyTypeView.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "services/price/BtcPriceRequest.h"

namespace Voltrel::CashOut {

namespace {

// Runs one currency page: the selector fixes the currency, the balance is read for it, and tier
// taps, form results and close requests arrive as messages. A tap stores its index in _moneyIndex,
// which the account form and the later continuation reuse, so the redeem goes on with the tier
// last tapped. On a BTC page a balance refresh may also start a price request, whose answer fills
// the dollar text or plans another try.
int indexArg(const MessageEntity* entity) {
    const std::string text = messageArg(entity, 0, std::string());
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The whole text must be a number: "12" gives 12, while an empty text, "3a" or a number too
    // large for int gives -1, which the callers drop with their index >= 0 test.
    return error == std::errc{} && end == text.data() + text.size() ? index : -1;
}

}  // namespace

std::string CurrencyView::SelectedCurrency() const {
    // Inside the class the plain name CashOutCurrency means the page's own enum, so the currency
    // names need the full namespace path.
    switch (_cashOutCurrency) {
        case CashOutCurrency::Currency_USD: return std::string(Voltrel::CashOut::CashOutCurrency::Currency_PayPal);
        case CashOutCurrency::Currency_Amazon: return std::string(Voltrel::CashOut::CashOutCurrency::Currency_Amazon);
        case CashOutCurrency::Currency_BTC: return std::string(Voltrel::CashOut::CashOutCurrency::Currency_BTC);
    }
    return _currencyType;
}

void CurrencyView::listen() {
    _messages.listen(*this, {
        {CashOutInfo::OnClickCurrencyBtn, &CurrencyView::OnClickCurrencyBtn},
        {CashOutInfo::OnClickRedeemBtn, &CurrencyView::OnClickRedeemBtn},
        {CashOutInfo::OpenCurrencyConditionView, &CurrencyView::OnOpenCurrencyConditionView},
        {CashOutInfo::CurrencyIsUnlocking, &CurrencyView::OnCurrencyIsUnlocking},
        {CashOutInfo::CloseCurrency, &CurrencyView::OnCloseCurrency},
        {CashOutInfo::RefreshCash, &CurrencyView::OnRefreshCash},
    });
}

void CurrencyView::onCreate() {
    // InitCash reads this field, and a balance refresh acts even on a page not shown yet, so it is
    // set before the page listens.
    _currencyType = SelectedCurrency();
    listen();
    if (_adBtn) _adBtn->clicked().add(&RedeemTexts::WatchVideo);
}

void CurrencyView::onDestroy() { _messages.clear(); }

void CurrencyView::onEnable() {
    InitCash();
    GetAllCurrencys();
}

// Details stored after the page was hidden must not resume a tap made before that.
void CurrencyView::onDisable() { _awaitingDetails = false; }

void CurrencyView::GetAllCurrencys() {
    _currencyType = SelectedCurrency();
    if (_currency1) _currency1->SetPrizeItemList(_currencyType);
    InitCash();
}

void CurrencyView::InitCash() {
    _myCash = QivNS::QivApi::GetCash(_currencyType);
    // Without a balance text the dollar conversion is not started either, but _myCash is already
    // up to date.
    if (!_myCashText) return;
    if (_currencyType == Voltrel::CashOut::CashOutCurrency::Currency_BTC) {
        _myCashText->setText(CashText::ShowCashText(_myCash, 2, 2));
        UsConversion();
    } else {
        _myCashText->setText("<size=70>" + ToolUtil::LanguageMgr::GetValueToKey("$") + "</size> " +
                             CashText::ShowCashText(_myCash, 2, 1));
    }
}

void CurrencyView::UsConversion() {
    if (_currencyType != Voltrel::CashOut::CashOutCurrency::Currency_BTC || !isActiveAndEnabled()) return;
    // A refresh during a pending request needs no second one, because onPrice multiplies by the
    // balance held when the answer comes: if it went from 0.1 to 0.2 meanwhile, a price of 50000
    // gives 10000. During a retry wait the timer asks by itself.
    if (_priceAsked || _priceRetry) return;
    const std::string host = url.empty() ? engine().singleton<CashOutLinks>().priceHost : url;
    if (host.empty()) return;
    // The callback holds a Ref and tests it, so an answer that comes after the page is gone is
    // dropped.
    _priceAsked = price::RequestBtcPrice(engine(), host, [self = engine::Ref<CurrencyView>(this)](const price::BtcPriceAnswer& answer) {
        if (self) self->onPrice(answer);
    });
}

void CurrencyView::onPrice(const price::BtcPriceAnswer& answer) {
    _priceAsked = false;
    switch (answer.kind) {
        case price::BtcPriceAnswer::Kind::Price:
            if (_usdText) _usdText->setText("≈" + CashText::ShowCashText(_myCash * answer.priceUsd, 2, 1) + "USD");
            return;
        // Keeps the last text and plans no retry; a later balance refresh can ask again.
        case price::BtcPriceAnswer::Kind::NoPrice: return;
        case price::BtcPriceAnswer::Kind::Failure:
            if (!answer.reached) {
                _log.line("price request failed: ", answer.error);
                if (_usdText) _usdText->setText(" ≈ 0 USD");
            } else {
                // The last text stays: a broken answer says nothing about the price.
                _log.line("price answer unusable: ", answer.error);
            }
            // Both kinds of failure are tried again after kPriceRetry; they differ only in the
            // text shown.
            retryPrice();
            return;
    }
}

void CurrencyView::retryPrice() {
    if (_priceRetry) return;
    _priceRetry = invoke(kPriceRetry, [this] {
        // Must be cleared first: UsConversion returns at once while a retry is set, so the retries
        // would end here.
        _priceRetry.reset();
        UsConversion();
    });
}

// Shared by a fresh tap and by the continuation after the account form. The conditions view is
// active before it gets the tier, and when SetCurrencyMoney returns true the list is rebuilt, so
// its buttons match the stored states.
void CurrencyView::tapTier(int index) {
    if (!_currency2) return;
    _currency2->InitCurrencyCountDown();
    _moneyIndex = index;
    _currency2->object().setActive(true);
    if (_currency2->SetCurrencyMoney(_currencyType, _moneyIndex) && _currency1) _currency1->SetPrizeItemList(_currencyType);
}

void CurrencyView::OnClickCurrencyBtn(const MessageEntity* entity) {
    if (!isActiveAndEnabled()) return;
    // A tap that names no currency is accepted; one that names another currency is left to that
    // currency's page.
    if (const std::string currency = messageArg(entity, 1, std::string()); !currency.empty() && currency != SelectedCurrency())
        return;
    const int index = indexArg(entity);
    if (index >= 0) tapTier(index);
}

void CurrencyView::OnOpenCurrencyConditionView(const MessageEntity* entity) {
    if (!isActiveAndEnabled()) return;
    // A form that names its currency continues only the tap that opened it: another currency's details, or a
    // page shown by this very message (the waiting panel opens the PayPal page on it), start no redeem.
    const std::string currency = messageArg(entity, 0, std::string());
    // The flag is used up only when the currency matches, so another currency's message leaves it
    // set, and one opening of the form continues one redeem at most. A message without a currency
    // passes both tests.
    if (!currency.empty() && (currency != SelectedCurrency() || !std::exchange(_awaitingDetails, false))) return;
    tapTier(_moneyIndex);
}

void CurrencyView::OnCurrencyIsUnlocking(const MessageEntity* entity) {
    if (!isActiveAndEnabled()) return;
    const int index = indexArg(entity);
    if (index >= 0) CurrencyIsUnlocking(index);
}

void CurrencyView::CurrencyIsUnlocking(int index) {
    const std::string c = SelectedCurrency();
    // Tiers in another request state are passed over, so the list can call this for every index it
    // holds.
    if (_currency2 && TierState(engine().prefs(), c, index).request() == TierState::kRequestSent)
        _currency2->SetCurrencyMoney2(c, index);
}

void CurrencyView::AddOrderAD(int index) {
    const std::string c = SelectedCurrency();
    if (_currency2 && TierState(engine().prefs(), c, index).request() == TierState::kRequestSent)
        _currency2->AddOrderAD(c, index);
}

void CurrencyView::OnCloseCurrency(const MessageEntity*) {
    if (isActiveAndEnabled() && _currency2) _currency2->object().setActive(false);
}

void CurrencyView::OnRefreshCash(const MessageEntity*) { InitCash(); }

void CurrencyView::OnClickRedeemBtn(const MessageEntity*) {
    if (!isActiveAndEnabled() || !_currencyLogin) return;
    CurrencyCashView& form = *_currencyLogin;
    // Raised before the form opens: with stored details the redeem goes on in this frame, and the
    // continuation is refused while the flag is down.
    _awaitingDetails = true;
    form.GetPrizeItem(_currencyType, _moneyIndex);
    form.object().setActive(true);
    // With both details stored the form closes in the same frame and the redeem goes on.
    if (form.HasDetails(_currencyType)) form.OnClickRedeemBtn3();
}

}  // namespace Voltrel::CashOut
