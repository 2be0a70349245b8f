// The phone icon wobbles every few seconds; it stays away once the prize is delivered or when there is none.
#include "engagement/phone/Iphone12View.h"

#include "cashout/CashOutCurrency.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/CurrencyCashView.h"
#include "cashout/redeem/RedeemTexts.h"
#include "engagement/phone/Iphone12Panel.h"
#include "engagement/phone/PhoneOrder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "services/audio/MusicUtil.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace Voltrel::Engagement {


// Follow is called here, not by the panel, so the server's decision on an order is handled even if
// the panel was never opened. The form's StartOrderDelivery hook leads to SendOrder, which only
// submits.
void Iphone12View::onCreate() {
    listen();
    PhoneOrder::Follow(engine());
    if (_shoppingView) _shoppingView->StartOrderDelivery = engine::callOn(*this, &Iphone12View::SendOrder);
}

// The form stored the details: the order goes to the reward server, and the delivery starts once it is registered.
void Iphone12View::SendOrder() {
    const engine::PreferenceStore& prefs = engine().prefs();
    const std::string_view phone = CashOut::CashOutCurrency::Currency_iPhone12;
    // Submit's result is not used. The callback reports failures to the player, while an order
    // already on its way returns false without a tip.
    PhoneOrder::Submit(prefs.getString(CashOut::PreferenceKey::EMail(phone)),
                       prefs.getString(CashOut::PreferenceKey::Account(phone)), [](const std::string&) {
                           CashOut::RedeemTexts::Tip(CashOut::RedeemTexts::kRequestFailed);
                       });
}

void Iphone12View::onDestroy() { _messages.clear(); }

void Iphone12View::listen() {
    _messages.listen(*this, {
        {CashOutInfo::OnClickRedeemBtn, &Iphone12View::OnClickRedeemBtn},
        {CashOutInfo::SetIphone12View, &Iphone12View::SetIphone12View},
        {CashOutInfo::OpenShoppingView, &Iphone12View::OpenShoppingView},
        {CashOutInfo::AddOrderDeliveryShowAD, &Iphone12View::AddOrderDeliveryShowAD},
    });
}

void Iphone12View::onEnable() {
    // Checked at each enabling, so the icon hides itself again if something reactivates it after
    // the delivery.
    if (engine().prefs().getInt(CashOut::PreferenceKey::IPhone12PrizeItem) != 0 || !Iphone12Panel::PrizeAvailable())
        object().setActive(false);
}

void Iphone12View::onStart() {
    if (_iphoneBtn)
        _iphoneBtn->clicked().add([view = _iphoneView] {
            ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn", false);
            if (view) view->setActive(true);
        });
    Wobble();
}

// Schedules itself again after each punch. The 0.5 s is the length of the punch, so the random
// pause begins when the icon is at rest. Without a button the chain never starts.
void Iphone12View::Wobble() {
    if (!_iphoneBtn) return;
    engine::punchRotation(_iphoneBtn->object(), _rotation, 0.5, {10, 1}).boundTo(_iphoneBtn->object()).asDecoration();
    invoke(0.5 + engine().random().range(2, 5), [this] { Wobble(); });
}

void Iphone12View::OpenShopping() {
    if (!_shoppingView) return;
    _shoppingView->object().setActive(true);
    _shoppingView->SetIPhone12PrizeItem();
}

void Iphone12View::OnClickRedeemBtn(const MessageEntity*) {
    // The redeem click opens the form only while the phone panel is showing; OpenShoppingView has
    // no such condition.
    if (_iphoneView && _iphoneView->activeInHierarchy()) OpenShopping();
}

void Iphone12View::OpenShoppingView(const MessageEntity*) { OpenShopping(); }

void Iphone12View::SetIphone12View(const MessageEntity* entity) {
    // DeliverIfDue sends false to remove the icon once the prize is delivered. Only the button's
    // object is switched, so this component itself stays active.
    if (_iphoneBtn) _iphoneBtn->object().setActive(CashOut::messageArg(entity, 0, false));
}

// Goes through the static method because the video must count even when no panel exists.
void Iphone12View::AddOrderDeliveryShowAD(const MessageEntity*) { Iphone12Panel::AddOrderDeliveryShowAD(engine()); }

}  // namespace Voltrel::Engagement
