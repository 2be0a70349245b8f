// Cash amounts as the wallet and the dialogs show them.
#pragma once

#include <string>
#include <string_view>

namespace Voltrel::CashOut {

struct CashText {
    // cash <= 0: "0". type 1: `decimals` digits; any other type: thousands separators and 8 digits. Then abbreviated.
    static std::string ShowCashText(double cash, int decimals, int type);
    // From six integer digits on: three leading digits and a suffix ("123K", "1.23M", "12.3M").
    static std::string NumFormat(std::string_view num);
};

}  // namespace Voltrel::CashOut
