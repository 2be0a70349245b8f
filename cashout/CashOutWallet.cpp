// Balance texts of the HUD icons.
#include "cashout/CashOutWallet.h"

#include "cashout/CashOutInfo.h"
#include "cashout/CashText.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/MessageCenter.h"

namespace Voltrel::CashOut {

// Draws each wallet balance from the reward module's current figure, keeping no copy of its own.
// Texts are rewritten when the object is enabled and on each RefreshCash message, which a chip
// sends after paying. BTC is formatted without the localized currency sign.
std::string CashOutWallet::BalanceText(const std::string& currency) {
    const double balance = QivNS::QivApi::GetCash(currency);
    if (currency == "BTC") return CashText::ShowCashText(balance, 2, 2);
    return ToolUtil::LanguageMgr::GetValueToKey("$") + CashText::ShowCashText(balance, 2, 1);
}

void CashOutWallet::onCreate() {
    MessageCenter::AddMsgListener(CashOutInfo::RefreshCash, DelMessageDelivery(*this, &CashOutWallet::Refresh));
}

void CashOutWallet::onDestroy() {
    // Names the same object and method pair as onCreate().
    MessageCenter::RemoveMsgListener(CashOutInfo::RefreshCash, DelMessageDelivery(*this, &CashOutWallet::Refresh));
}

void CashOutWallet::onEnable() { Refresh(); }

void CashOutWallet::Refresh(const MessageEntity*) {
    // Text i belongs to currency i, so both lists must keep the same order; unset texts are
    // skipped.
    for (size_t i = 0; i < kCurrencies.size(); ++i)
        if (BalanceTexts[i]) BalanceTexts[i]->setText(BalanceText(kCurrencies[i]));
}

}  // namespace Voltrel::CashOut
