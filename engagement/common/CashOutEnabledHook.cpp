// The set-up calls run on every "IsCashOutBool" that finds cash-out on; each feature acts on its first call.
#include "engagement/common/CashOutEnabledHook.h"

#include "cashout/CashOutManager.h"
#include "cashout/TimestampNetwork.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace Voltrel::Engagement {

using CashOut::CashOutManager;

void CashOutEnabledHook::onCreate() {
    _messages.listen(*this, {{CashOutInfo::IsCashOutBool, &CashOutEnabledHook::IsCashOutBool}});
    IsCashOutBool(nullptr);
}

void CashOutEnabledHook::onDestroy() { _messages.clear(); }

void CashOutEnabledHook::IsCashOutBool(const MessageEntity*) {
    // A later scene's copy of the layer removes itself: only the run's own layer sets its features up.
    if (!CashOutManager::CashOutBool || CashOutManager::instance() != object().component<CashOutManager>()) return;
    if (_waiting != 0) return;
    // The features date their windows on the network clock: wait a little for the server's time, then go on
    // with the device's if it does not come.
    _waited = 0;
    _waiting = invokeRepeating(0, kPoll, [this] {
        _waited += kPoll;
        if (CashOutGame::TimestampNetwork::instance().getTimestampNetwork() <= 1 && _waited < kMostWait) return;
        cancelInvoke(_waiting);
        _waiting = 0;
        const auto inits = Inits;  // a set-up may change the list
        for (const auto& init : inits)
            if (init) init();
    });
}

}  // namespace Voltrel::Engagement
