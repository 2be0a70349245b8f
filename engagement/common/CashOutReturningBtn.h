// A feature button that shows a while after cash-out is on, opens its panel with one message when tapped and
// comes back the same while after the panel's closing message.
#pragma once

#include "engagement/common/CashOutBtn.h"
#include "engine/core/Scheduler.h"
#include "services/messaging/MessageName.h"
#include "services/messaging/Subscriptions.h"

namespace Voltrel::Engagement {

class CashOutReturningBtn : public CashOutBtn {
public:
    float _scale = 1;  // resting scale x, read when started
    static constexpr int kReturnSeconds = 60;
    int _time = kReturnSeconds;  // seconds before the button shows

    void IsCashOutBool(const MessageEntity* entity) override;
    void OnClick() override;
    // Shows the button while cash-out is on and wobbles it every 5 s while it stays shown.
    void SetAwardRain();
    bool waiting() const { return _pending != 0; }

protected:
    CashOutReturningBtn(MessageName openMessage, MessageName closedMessage)
        : _openMessage(openMessage), _closedMessage(closedMessage) {}
    void OnStarted() override;
    void onDestroy() override;

private:
    void OnClosed(const MessageEntity* entity);
    void schedule();
    void cancel();

    MessageName _openMessage;
    MessageName _closedMessage;
    engine::TimerId _pending = 0;
    engine::TimerId _again = 0;
    bool _panelOpen = false;
    Subscriptions _messages;
};

}  // namespace Voltrel::Engagement
