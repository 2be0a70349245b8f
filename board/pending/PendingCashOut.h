// Temporary cash-out calls until the cash-out core lands: cash-out stays off and no receive pop-up opens.
#pragma once

#include <string_view>

#include "ads/RewardedVideoHook.h"

namespace board {

class PendingCashOut {
public:
    // CashOutManager.CashOutBool as the cash-out core installs it on the ad hook: off until then.
    static bool CashOutBool() { return Voltrel::Ad::RewardedVideoHook::CashOutBool(); }
    // Filled in by CashOutInstance.OpenRecvieView(currency, eventName, none, none, false); only logged.
    static void OpenRecvieView(std::string_view currency, std::string_view eventName);
};

}  // namespace board
