// Condition bars read their values from the reward module and the stored level.
#include "cashout/redeem/CurrencyProgressbar.h"

#include "cashout/CashText.h"
#include "cashout/PreferenceKey.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"

namespace Voltrel::CashOut {

namespace {

// Shows one redeem condition as a bar. Each setter obtains the current value, writes the target
// into its own text and passes both to show, which resets the bar, turns on one label and animates
// the fill. The result compares the raw values, so neither the rounding of the text nor the cap on
// the fill affects whether a condition is met.
void setText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->setText(value);
}

std::string number(double value) {
    // Whole values lose their decimals, so 50.0 becomes "50", while 12.5 goes through the cash
    // format. The value must fit a long long for the cast to be valid.
    const long long whole = static_cast<long long>(value);
    return static_cast<double>(whole) == value ? std::to_string(whole) : CashText::ShowCashText(value, 2, 1);
}

}  // namespace

void CurrencyProgressbar::SetAllText() {
    if (_rogressbarImg) _rogressbarImg->setFillAmount(0);
    for (const auto& label : _textType)
        if (label) label->setActive(false);
}

bool CurrencyProgressbar::show(size_t label, double value, double target, const std::string& barText) {
    // The reset empties the bar so that the fill grows from zero, and hides the label of an
    // earlier kind before the new one is shown.
    SetAllText();
    if (_textType[label]) _textType[label]->setActive(true);
    setText(_progressbarText, barText);
    // A target of zero or less shows a full bar and avoids the division; above the target the fill
    // stops at 1, as with 120 of 100.
    const float fill = target > 0 ? static_cast<float>(std::min(1.0, value / target)) : 1.0f;
    if (_rogressbarImg) engine::fillTo(*_rogressbarImg, fill, 0.5).boundTo(_rogressbarImg->object());
    return value >= target;
}

bool CurrencyProgressbar::SetCurrencyMoney(const std::string& c, double target) {
    _myCash = QivNS::QivApi::GetCash(c);
    setText(_currencyMoneyText, "$" + number(target));
    return show(0, _myCash, target, CashText::ShowCashText(_myCash, 2, 1) + "/" + number(target));
}

bool CurrencyProgressbar::SetActiveDay(int target) {
    const int value = QivNS::QivApi::GetDayActive();
    setText(_activeDayText, std::to_string(target));
    return show(1, value, target, std::to_string(value) + "/" + std::to_string(target));
}

bool CurrencyProgressbar::SetShowAdNumber(int target) { return SetShowAdNumber(QivNS::QivApi::GetShowAdNumber(), target); }

bool CurrencyProgressbar::SetShowAdNumber(int showAd, int value) {
    setText(_parShowAdNumbeText, std::to_string(value));
    return show(2, showAd, value, std::to_string(showAd) + "/" + std::to_string(value));
}

// Level shares label 0 with money but has its own target text.
bool CurrencyProgressbar::SetLevel(float target) {
    const int level = engine().prefs().getInt(PreferenceKey::PlumbrookLevel);
    setText(_iphone12Text, number(target));
    return show(0, level, target, std::to_string(level) + "/" + number(target));
}

}  // namespace Voltrel::CashOut
