// Runs the features' set-up the first time and every time cash-out is switched on, for panels that are hidden
// (and so not yet started) when the broadcast comes.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace Voltrel::Engagement {

class CashOutEnabledHook : public engine::Component {
public:
    std::vector<std::function<void()>> Inits;

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    static constexpr double kPoll = 0.1;
    static constexpr double kMostWait = 10;

    void IsCashOutBool(const MessageEntity* entity);
    Subscriptions _messages;
    engine::TimerId _waiting = 0;
    double _waited = 0;
};

}  // namespace Voltrel::Engagement
