// Outside addresses the cash-out pages use, filled by the app from its settings.
#pragma once

#include <string>

namespace Voltrel::CashOut {

struct CashOutLinks {
    std::string priceHost;     // bitcoin price service, scheme and authority; empty: no price is asked
    std::string btcSignupUrl;  // exchange sign-up page opened when BTC details are entered; empty: none
};

}  // namespace Voltrel::CashOut
