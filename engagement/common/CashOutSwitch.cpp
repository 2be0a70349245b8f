// Feature buttons follow the cash-out switch.
#include "engagement/common/CashOutSwitch.h"

#include "cashout/CashOutManager.h"
#include "cashout/MessageArgs.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace Voltrel::Engagement {

void CashOutSwitch::onCreate() {
    _messages.listen(*this, {{CashOutInfo::IsCashOutBool, &CashOutSwitch::OnIsCashOutBool}});
}

void CashOutSwitch::onStart() { Apply(CashOut::CashOutManager::CashOutBool); }

void CashOutSwitch::onDestroy() {
    _messages.clear();
}

// A sender without a payload (the marquee's end) only asks the listeners to look again.
void CashOutSwitch::OnIsCashOutBool(const MessageEntity* entity) {
    Apply(CashOut::messageArg(entity, 0, CashOut::CashOutManager::CashOutBool));
}

void CashOutSwitch::Apply(bool on) {
    for (const auto& target : Targets)
        if (target) target->setActive(on);
}

}  // namespace Voltrel::Engagement
