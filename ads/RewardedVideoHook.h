// What runs after every rewarded video that paid: the reward module's video count, then, while cash-out is on,
// the cash-out core's part. The cash-out core installs its on/off query and its unlocking step here.
#pragma once

#include <functional>

namespace Voltrel::Ad {

class RewardedVideoHook {
public:
    using CashOutQuery = std::function<bool()>;   // CashOutManager.CashOutBool
    using CashOutStep = std::function<void()>;    // CashOutInstance.CurrencyIsUnlocking

    // Replaces what was installed for the running engine; an empty query counts as cash-out off.
    static void Install(CashOutQuery cashOutBool, CashOutStep currencyIsUnlocking);
    static void Uninstall();

    // False while nothing is installed.
    static bool CashOutBool();

    // In this order: video-count increment; stop unless cash-out is on; counter add (name, 1) for every name
    // of "CashShowADKeys"; "AddOrderDeliveryShowAD"; "IsTimeType"; the installed unlocking step.
    static void Run();
};

}  // namespace Voltrel::Ad
