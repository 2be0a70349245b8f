// Base of the cash-out feature buttons on the game screen: each exists only while cash-out is on.
#pragma once

#include "engine/scene/Component.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace Voltrel::Engagement {

class CashOutBtn : public engine::Component {
public:
    // Shows the button exactly while cash-out is on; features override it with their own timing.
    virtual void IsCashOutBool(const MessageEntity* entity);
    // Plays the button sound; features add what the tap does.
    virtual void OnClick();

protected:
    // Wires the click, listens to "IsCashOutBool", hides the button, then reads the flag at once, so a
    // button in a reloaded scene shows without waiting for the next broadcast.
    void onStart() override;
    void onDestroy() override;
    virtual void OnStarted() {}

private:
    Subscriptions _messages;
};

}  // namespace Voltrel::Engagement
