// Wallet bar buttons and balances, re-read on "RefreshCash" and on a language change.
#include "cashout/wallet/CashOutView.h"

#include "cashout/CashOutCurrency.h"
#include "cashout/CashText.h"
#include "cashout/MessageArgs.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"
#include "services/audio/MusicUtil.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace Voltrel::CashOut {

namespace {

// Shows the wallet balances and turns taps on the bar into messages that open the matching page.
// The buttons are wired once at creation and know only their message, not the page behind it.
// Refresh is the one path that updates the balances, run on enable and by both subscribed
// messages.
void wire(const engine::Ref<engine::Button>& button, MessageName message) {
    if (!button) return;
    button->clicked().add([message] {
        ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn");
        sendMessage(message);
    });
}

}  // namespace

// BTC is returned as a bare amount, without the dollar sign. Every other currency takes the dollar
// format, with size markup around the sign that the text component has to interpret.
std::string CashOutView::BalanceText(const std::string& currency) {
    const double balance = QivNS::QivApi::GetCash(currency);
    if (currency == CashOutCurrency::Currency_BTC) return CashText::ShowCashText(balance, 2, 2);
    return "<size=40>" + ToolUtil::LanguageMgr::GetValueToKey("$") + "</size>" + CashText::ShowCashText(balance, 2, 1);
}

void CashOutView::onCreate() {
    const engine::Vec2 window = engine().screen().windowSize();
    _log.line("screen ", window.x, " x ", window.y);
    // A language change needs the same refresh as a new balance, because the dollar sign comes
    // from the translations.
    _messages.listen(*this, {
        {CashOutInfo::RefreshCash, &CashOutView::Refresh},
        {CashOutInfo::AmendInitLanguageTool, &CashOutView::Refresh},
    });
    wire(_paypalBtn, CashOutInfo::OpenPaypalView);
    wire(_amazonBtn, CashOutInfo::OpenAmazonView);
    wire(_btcBtn, CashOutInfo::OpenBTCView);
    wire(_signBtn, CashOutInfo::OpenSignView);
}

void CashOutView::onDestroy() {
    _messages.clear();
}

void CashOutView::onEnable() { Refresh(); }

void CashOutView::Refresh(const MessageEntity*) {
    // The number fields are updated even when a text is not assigned. The texts do not use them:
    // BalanceText reads each balance from the module again.
    _usd = QivNS::QivApi::GetCash(std::string(CashOutCurrency::Currency_PayPal));
    _amazon = QivNS::QivApi::GetCash(std::string(CashOutCurrency::Currency_Amazon));
    _btc = QivNS::QivApi::GetCash(std::string(CashOutCurrency::Currency_BTC));
    if (_usdText) _usdText->setText(BalanceText(std::string(CashOutCurrency::Currency_PayPal)));
    if (_amazonText) _amazonText->setText(BalanceText(std::string(CashOutCurrency::Currency_Amazon)));
    if (_btcText) _btcText->setText(BalanceText(std::string(CashOutCurrency::Currency_BTC)));
}

}  // namespace Voltrel::CashOut
