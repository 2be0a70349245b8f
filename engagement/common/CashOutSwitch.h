// Shows its targets (the feature buttons) exactly while cash-out is on, following "IsCashOutBool".
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace Voltrel::Engagement {

class CashOutSwitch : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> Targets;

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void OnIsCashOutBool(const MessageEntity* entity);
    void Apply(bool on);
    Subscriptions _messages;
};

}  // namespace Voltrel::Engagement
