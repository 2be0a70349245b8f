// The account form: details are stored only when both look right, so a redeem never goes out with a blank or
// mistyped address.
#include "cashout/redeem/CurrencyCashView.h"

#include <algorithm>

#include "ads/CAd.h"
#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutLinks.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"
#include "services/audio/MusicUtil.h"
#include "services/messaging/CashOutInfo.h"
#include "services/ui/TipsView.h"

namespace Voltrel::CashOut {

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kBad{1, 0.45f, 0.45f, 1};

// Plain comparisons work for every char value, including the negative bytes of non-ASCII text,
// which std::isspace would not accept. Only ASCII white space counts.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

void setBackground(const engine::Ref<engine::Image>& image, engine::Color color) {
    if (image) image->setColor(color);
}

// A missing field reads as empty text, which fails both IsEMail and IsAccount.
std::string fieldText(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }

}  // namespace

bool CurrencyCashView::IsEMail(std::string_view text) {
    if (std::any_of(text.begin(), text.end(), isSpace)) return false;
    const size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos) return false;
    const std::string_view domain = text.substr(at + 1);
    const size_t dot = domain.find('.');
    // The search for a dot comes first: for "a@" the domain is empty, no dot is found, and front()
    // and back() are never called on an empty view.
    if (dot == std::string_view::npos || domain.front() == '.' || domain.back() == '.') return false;
    return domain.find("..") == std::string_view::npos;
}

// One character that is not white space is enough. The text is not trimmed, so surrounding spaces
// are stored as typed.
bool CurrencyCashView::IsAccount(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return !isSpace(c); });
}

// Tests that the keys exist, not what they hold; OnClickRedeemBtn writes them only after both
// checks have passed.
bool CurrencyCashView::HasDetails(const std::string& currency) const {
    const auto& prefs = engine().prefs();
    return prefs.hasKey(PreferenceKey::EMail(currency)) && prefs.hasKey(PreferenceKey::Account(currency));
}

void CurrencyCashView::onCreate() {
    if (_redeemBtn) _redeemBtn->clicked().add(engine::callOn(*this, &CurrencyCashView::OnClickRedeemBtn));
    if (_closeBtn) _closeBtn->clicked().add(engine::callOn(*this, &CurrencyCashView::OnClickCloseBtn));
    // Wired whatever the currency is now: the same form may be prepared for BTC later.
    if (_reconfirmYesBtn) _reconfirmYesBtn->clicked().add(engine::callOn(*this, &CurrencyCashView::onReconfirmYes));
    if (_reconfirmNoBtn) _reconfirmNoBtn->clicked().add(engine::callOn(*this, &CurrencyCashView::onReconfirmNo));
}

void CurrencyCashView::onEnable() {
    // The close button hides the form without touching this panel, so one left open would
    // otherwise reappear on the next showing.
    if (_reconfirm) _reconfirm->setActive(false);
    if (_all) {
        // Also undoes the close animation, which leaves the body at scale 0.
        _all->setLocalScale({0.7f, 0.7f, 1});
        engine::scaleTo(*_all, 1, 0.3).withEase(engine::Ease::InOutBack).boundTo(*_all);
    }
    fillFields();
}

// Call this before showing the form, because onEnable fills the fields by _currencyType. It also
// clears the phone flag, so a form last used for the phone prize takes the ordinary route in
// finish().
void CurrencyCashView::GetPrizeItem(const std::string& currency, int index) {
    _isIPhone12 = false;
    _currencyType = currency;
    _moneyIndex = index;
    // The sign is tested before the cast, since -1 as size_t would become a huge index.
    _prizeItem = index >= 0 ? QivNS::QivApi::GetQivItemByIndex(currency, static_cast<size_t>(index)) : std::nullopt;
    if (!_prizeItem) _log.line("no prize item ", index, " for ", currency);
}

// The flag set here is what sends finish() to StartOrderDelivery instead of the currency message.
void CurrencyCashView::SetIPhone12PrizeItem() {
    _isIPhone12 = true;
    _currencyType = std::string(CashOutCurrency::Currency_iPhone12);
    _moneyIndex = 0;
    // The order's own offer ("iPhone12Rv") is collected once the order is registered, not each time the form opens.
    _prizeItem = QivNS::QivApi::GetQivItemByIndex(_currencyType, 0);
}

// Only stored details are written; a field whose key is absent keeps the text it has.
void CurrencyCashView::fillFields() {
    if (_currencyType.empty()) return;
    const auto& prefs = engine().prefs();
    if (_accountEMail1 && prefs.hasKey(PreferenceKey::EMail(_currencyType)))
        _accountEMail1->setText(prefs.getString(PreferenceKey::EMail(_currencyType)));
    if (_accountEMail2 && prefs.hasKey(PreferenceKey::Account(_currencyType)))
        _accountEMail2->setText(prefs.getString(PreferenceKey::Account(_currencyType)));
}

// Paints the background only on failure and never back, so the caller must reset both images
// before checking again.
bool CurrencyCashView::checkField(const engine::Ref<engine::InputField>& field,
                                  const engine::Ref<engine::Image>& background, bool (*valid)(std::string_view)) {
    if (valid(fieldText(field))) return true;
    setBackground(background, kBad);
    return false;
}

void CurrencyCashView::OnClickRedeemBtn() {
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn");
    setBackground(_accountEMail1Img, kWhite);
    setBackground(_accountEMail2Img, kWhite);
    // Without a currency there is no key to store the details under, so the tap ends here.
    if (_currencyType.empty()) return;
    // Both fields are checked so both show their state; the first bad one names the tip.
    const bool emailOk = checkField(_accountEMail1, _accountEMail1Img, &IsEMail);
    const bool accountOk = checkField(_accountEMail2, _accountEMail2Img, &IsAccount);
    if (!emailOk || !accountOk) {
        // When both fields are bad, the e-mail tip is the one shown.
        ToolUtil::TipsView::OpenTipsView(emailOk ? kNoAccountTip : kBadEMailTip);
        _log.line("details of ", _currencyType, " refused: ", emailOk ? "account empty" : "e-mail malformed");
        return;
    }
    auto& prefs = engine().prefs();
    // Stored before the BTC confirmation, so answering No there leaves the details saved; the next
    // accepted tap overwrites them.
    prefs.setString(PreferenceKey::EMail(_currencyType), fieldText(_accountEMail1));
    prefs.setString(PreferenceKey::Account(_currencyType), fieldText(_accountEMail2));
    if (_currencyType == CashOutCurrency::Currency_BTC) {
        if (_reconfirmAccount) _reconfirmAccount->setText(fieldText(_accountEMail1));
        if (_reconfirm) _reconfirm->setActive(true);
        const std::string& signup = engine().singleton<CashOutLinks>().btcSignupUrl;
        if (!signup.empty()) Voltrel::Ad::CAd::instance().openURL(signup);
        // BTC stops here with the form still open; onReconfirmYes hides it and calls finish().
        return;
    }
    object().setActive(false);
    finish();
}

// Takes one of three routes: the phone's order delivery, SendOwnRedeem if it is set, or the
// message that reopens the tier page. Listeners of saved() are notified last on all three, even
// when the phone route has no callback set.
void CurrencyCashView::finish() {
    if (_isIPhone12) {
        if (StartOrderDelivery) StartOrderDelivery();
    } else if (SendOwnRedeem) {
        SendOwnRedeem();
    } else {
        // The currency tells the pages apart: only the one that asked for these details goes on with its tier.
        sendMessage(CashOutInfo::OpenCurrencyConditionView, _currencyType);
    }
    _saved.notify();
}

void CurrencyCashView::onReconfirmYes() {
    if (_reconfirm) _reconfirm->setActive(false);
    object().setActive(false);
    finish();
}

// Only the panel closes; the form stays open so the details can be changed and sent again.
void CurrencyCashView::onReconfirmNo() {
    if (_reconfirm) _reconfirm->setActive(false);
}

void CurrencyCashView::OnClickRedeemBtn3() {
    fillFields();
    object().setActive(false);
}

void CurrencyCashView::OnClickCloseBtn() {
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn");
    // Without a body there is nothing to animate, so the form is hidden at once.
    if (!_all) {
        object().setActive(false);
        return;
    }
    // The form is hidden only when the shrinking ends. The captured reference covers a view
    // destroyed in the meantime.
    engine::scaleTo(*_all, 0, 0.3)
        .withEase(engine::Ease::InBack)
        .whenDone([self = engine::Ref<CurrencyCashView>(this)] {
            if (self) self->object().setActive(false);
        })
        .boundTo(*_all);
}

}  // namespace Voltrel::CashOut
