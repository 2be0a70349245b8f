// Taking the phone prize's order: details stored per currency, one request at a time, delivery on success.
#include "engagement/phone/PhoneOrderForm.h"

#include "cashout/CashOutCurrency.h"
#include "cashout/PreferenceKey.h"
#include "engagement/phone/Iphone12Panel.h"
#include "engagement/phone/PhoneOrder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"

namespace Voltrel::Engagement {

namespace {

// Takes the e-mail address and account typed into two fields, stores them under the phone
// currency's preference keys and hands them to PhoneOrder. SetIPhone12PrizeItem fills the fields
// from the same keys, so details given once come back at the next showing. _sending spans the
// request: it is set before Submit and cleared by the callbacks, so a second press in between
// sends nothing.
constexpr std::string_view kPhone = CashOut::CashOutCurrency::Currency_iPhone12;

}  // namespace

void PhoneOrderForm::onCreate() {
    if (_redeemBtn) _redeemBtn->clicked().add(engine::callOn(*this, &PhoneOrderForm::OnClickRedeem));
    if (_closeBtn) _closeBtn->clicked().add([self = engine::Ref<PhoneOrderForm>(this)] {
        if (self) self->object().setActive(false);
    });
}

void PhoneOrderForm::SetIPhone12PrizeItem() {
    object().setActive(true);
    const engine::PreferenceStore& prefs = engine().prefs();
    if (_accountEMail1) _accountEMail1->setText(prefs.getString(CashOut::PreferenceKey::EMail(kPhone)));
    if (_accountEMail2) _accountEMail2->setText(prefs.getString(CashOut::PreferenceKey::Account(kPhone)));
}

void PhoneOrderForm::OnClickRedeem() {
    if (_sending || !_accountEMail1 || !_accountEMail2) return;
    const std::string email = _accountEMail1->text();
    const std::string account = _accountEMail2->text();
    // Checked before the writes below, so a half-filled form does not overwrite the details stored
    // earlier.
    if (email.empty() || account.empty()) return;
    engine::PreferenceStore& prefs = engine().prefs();
    // Stored before the request goes out, so a refused order still finds them at the next showing.
    prefs.setString(CashOut::PreferenceKey::EMail(kPhone), email);
    prefs.setString(CashOut::PreferenceKey::Account(kPhone), account);
    _sending = true;
    const engine::Ref<PhoneOrderForm> self(this);
    PhoneOrder::Submit(
        email, account,
        [self] {
            if (!self) return;
            self->_sending = false;
            self->object().setActive(false);
            if (Iphone12Panel* panel = Iphone12Panel::Instance()) panel->StartOrderDelivery();
        },
        [self](const std::string&) {
            // A failure only unlocks the button; the form stays open with its text for another
            // try.
            if (self) self->_sending = false;
        });
}

}  // namespace Voltrel::Engagement
