// Temporary cash-out calls until the cash-out core lands: cash-out stays off and no receive pop-up opens.
#pragma once

#include <string_view>

namespace board {

class PendingCashOut {
public:
    // Filled in by CashOutManager.CashOutBool: off until the reward module opens it.
    static bool CashOutBool() { return false; }
    // Filled in by CashOutInstance.OpenRecvieView(currency, eventName, none, none, false); only logged.
    static void OpenRecvieView(std::string_view currency, std::string_view eventName);
};

}  // namespace board
