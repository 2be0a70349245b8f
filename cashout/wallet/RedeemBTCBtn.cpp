// The exchange goes through RedeemRequests, which credits the BTC once the server accepted the PayPal redeem; the
// block itself only shows the coins, so rebuilding the page mid-request can neither drop nor double the credit.
#include "cashout/wallet/RedeemBTCBtn.h"

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashText.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/CurrencyCashView.h"
#include "cashout/redeem/RedeemRequests.h"
#include "cashout/redeem/RedeemTexts.h"
#include "cashout/wallet/CurrencyView.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"
#include "services/localization/LanguageMgr.h"
#include "services/ui/CATool.h"

namespace Voltrel::CashOut {

namespace {

const std::string kPayPal(CashOutCurrency::Currency_PayPal);

}  // namespace

std::optional<QivNS::QivItem> RedeemBTCBtn::PayPalTier() const {
    const auto tiers = QivNS::QivApi::GetAllItems(kPayPal).value_or(std::vector<QivNS::QivItem>{});
    const size_t wanted = static_cast<size_t>(std::max(0, Index)) + 3;
    if (tiers.size() <= wanted) return std::nullopt;
    return tiers[wanted];
}

void RedeemBTCBtn::onCreate() {
    if (_redeemBtn) _redeemBtn->clicked().add(engine::callOn(*this, &RedeemBTCBtn::OnClickRedeemBtn));
}

void RedeemBTCBtn::onStart() {
    _offer = QivNS::QivApi::ShowCollectWithEvent(_currencyType, std::string(CashOutCurrency::Currency_BTC_ExBT) +
                                                                    std::to_string(Index));
    if (_BTCText) _BTCText->setText(CashText::ShowCashText(_offer.value, 2, 2));
    if (const auto tier = PayPalTier())
        if (_redeemText) _redeemText->setText(CashText::ShowCashText(tier->value, 0, 1));
}

void RedeemBTCBtn::onUpdate(double) {
    // Not interactable while an exchange waits for the server, whichever block sent it.
    if (_redeemBtn) _redeemBtn->setInteractable(!RedeemRequests::Instance().ExchangeWaiting());
}

void RedeemBTCBtn::OnClickRedeemBtn() {
    const auto tier = PayPalTier();
    if (!tier || tier->value > QivNS::QivApi::GetCash(kPayPal) || !_offer.canShow) {
        RedeemTexts::Tip(RedeemTexts::kNotReached);
        return;
    }
    // A PayPal redeem without the PayPal details would ask the server to pay nobody: the form comes first.
    const auto& prefs = engine().prefs();
    if (!prefs.hasKey(PreferenceKey::EMail(kPayPal)) || !prefs.hasKey(PreferenceKey::Account(kPayPal))) {
        const CurrencyView* page = object().componentInParent<CurrencyView>();
        CurrencyCashView* form = page ? page->_exchangeLogin.get() : nullptr;
        if (!form) {
            RedeemTexts::Tip(RedeemTexts::kRequestFailed);
            return;
        }
        form->GetPrizeItem(kPayPal, Index + 3);
        form->object().setActive(true);
        return;
    }
    const bool sent = RedeemRequests::Instance().Exchange(*tier, _offer, [self = engine::Ref<RedeemBTCBtn>(this)](bool ok) {
        if (!ok || !self) return;
        engine::SceneObject* from = self->object().parent();
        const auto& target = CashOutInstance::Instance().Icons[2];
        if (from && target)
            ToolUtil::CATool::CreatorGoldEffect(*from, ToolUtil::LanguageMgr::GetImg("P3/Coin"), [] {}, *target);
    });
    if (sent && _redeemBtn) _redeemBtn->setInteractable(false);
}

}  // namespace Voltrel::CashOut
