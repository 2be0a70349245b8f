// Refreshed on every showing; with no tier for its currency there is nothing to measure, so it hides.
#include "cashout/RecvieBar.h"

#include "cashout/CashText.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"
#include "services/localization/LanguageMgr.h"

namespace Voltrel::CashOut {

namespace {

// The names are the keys handed to QivApi. USD leaves the switch by break and so shares the final
// "PayPal" with any value outside the enum.
const char* currencyName(RecvieBar::CurrencyType type) {
    switch (type) {
        case RecvieBar::CurrencyType::Currency_Amazon: return "Amazon";
        case RecvieBar::CurrencyType::Currency_BTC: return "BTC";
        case RecvieBar::CurrencyType::Currency_USD: break;
    }
    return "PayPal";
}

// std::to_string writes six decimals; the loop takes off trailing zeros and then the point, so
// 0.500000 becomes 0.5 and 100.000000 becomes 100. The zeros before the point stay.
std::string number(double value) {
    std::string text = std::to_string(value);
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
        const bool point = text.back() == '.';
        text.pop_back();
        if (point) break;
    }
    return text;
}

std::string cash(double value, int type) { return CashText::ShowCashText(value, 2, type); }

}  // namespace

void RecvieBar::onEnable() {
    const std::string currency = currencyName(_cashOutCurrency);
    const auto items = QivNS::QivApi::GetAllItems(currency);
    // Hiding here leaves _value untouched, so missing() still gives the result of the last showing
    // that had a tier.
    if (!items || items->empty()) {
        object().setActive(false);
        return;
    }
    // The first item in the list is the goal, whatever further tiers the currency has.
    const double target = items->front().value;
    const double balance = QivNS::QivApi::GetCash(currency);
    // Clamped at 0: a balance of 12 against a target of 10 leaves 0 missing, not -2.
    _value = target - balance > 0 ? target - balance : 0;
    using ToolUtil::LanguageMgr;
    if (_cashOutCurrency == CurrencyType::Currency_BTC) {
        if (CashText) CashText->setText(LanguageMgr::GetValueToKey("Collect another * BTC to withdraw.", cash(_value, 2)));
        if (BarText) BarText->setText(cash(balance, 2) + "/" + number(target));
    } else {
        const std::string dollar = LanguageMgr::GetValueToKey("$");
        if (CashText)
            CashText->setText(LanguageMgr::GetValueToKey("Collect another * to exchange for gift cards!",
                                                         dollar + cash(_value, 1)));
        if (BarText) BarText->setText(dollar + cash(balance, 1) + "/" + dollar + number(target));
    }
    // The fill is measured from the balance itself, not from _value: 3 of 12 gives 0.25.
    if (Bar) engine::fillTo(*Bar, static_cast<float>(balance / target), 0.5).boundTo(Bar->object());
}

}  // namespace Voltrel::CashOut
