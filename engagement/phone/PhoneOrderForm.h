// The phone prize's order form: the player's e-mail address and account, then the order.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace Voltrel::Engagement {

class PhoneOrderForm : public engine::Component {
public:
    engine::Ref<engine::InputField> _accountEMail1, _accountEMail2;  // e-mail, account
    engine::Ref<engine::Button> _redeemBtn, _closeBtn;

    // Shows the form for the phone prize with the details given before.
    void SetIPhone12PrizeItem();
    void OnClickRedeem();

protected:
    void onCreate() override;

private:
    bool _sending = false;
};

}  // namespace Voltrel::Engagement
