// The floating phone icon that opens the phone-prize panel, and the listener of the phone prize's messages.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace Voltrel::CashOut {
class CurrencyCashView;
}

namespace Voltrel::Engagement {

class Iphone12View : public engine::Component {
public:
    engine::Ref<engine::Button> _iphoneBtn;
    engine::Ref<engine::SceneObject> _iphoneView;  // the panel
    engine::Ref<CashOut::CurrencyCashView> _shoppingView;  // the account form that takes the order
    float _rotation = 10;                          // wobble, degrees

protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDestroy() override;

private:
    void Wobble();
    void OpenShopping();
    void SendOrder();
    void OnClickRedeemBtn(const MessageEntity*);
    void OpenShoppingView(const MessageEntity*);
    void SetIphone12View(const MessageEntity*);
    void AddOrderDeliveryShowAD(const MessageEntity*);
    void listen();
    Voltrel::Subscriptions _messages;
};

}  // namespace Voltrel::Engagement
