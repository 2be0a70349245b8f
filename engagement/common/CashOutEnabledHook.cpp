// The set-up calls run on every "IsCashOutBool" that finds cash-out on; each feature acts on its first call.
#include "engagement/common/CashOutEnabledHook.h"

#include "cashout/CashOutInfo.h"
#include "cashout/CashOutManager.h"
#include "services/messaging/MessageCenter.h"

namespace Voltrel::CashOut {

void CashOutEnabledHook::onCreate() {
    MessageCenter::AddMsgListener(CashOutInfo::IsCashOutBool,
                                  DelMessageDelivery(*this, &CashOutEnabledHook::IsCashOutBool));
    _listening = true;
    IsCashOutBool(nullptr);
}

void CashOutEnabledHook::onDestroy() {
    if (_listening)
        MessageCenter::RemoveMsgListener(CashOutInfo::IsCashOutBool,
                                         DelMessageDelivery(*this, &CashOutEnabledHook::IsCashOutBool));
}

void CashOutEnabledHook::IsCashOutBool(const MessageEntity*) {
    if (!CashOutManager::CashOutBool) return;
    const auto inits = Inits;  // a set-up may change the list
    for (const auto& init : inits)
        if (init) init();
}

}  // namespace Voltrel::CashOut
