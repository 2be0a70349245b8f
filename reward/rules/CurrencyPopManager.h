// The rules of one currency: its amount bands and a pacing rule per reward event.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "reward/config/CurrencyConfig.h"
#include "reward/rules/CanShowResult.h"
#include "reward/rules/CashRuleManager.h"
#include "reward/rules/EventPopManager.h"
#include "reward/rules/NameOrder.h"
#include "reward/rules/QivRuleContext.h"

namespace QivNS {

class CurrencyPopManager {
public:
    CurrencyPopManager(const QivRuleContext& context, CurrencyConfig config);
    // The pacing of a fresh start, reading `context` from now on.
    void StartAfresh(const QivRuleContext& context);

    std::shared_ptr<const CurrencyConfig> currencyConfig;  // never null; never changed once built
    std::map<std::string, std::unique_ptr<EventPopManager>, NameOrder> eventPopManagers;
    std::unique_ptr<CashRuleManager> cashRuleManager;  // null when the cash rule gives no band

    CanShowResult ShowCollectWithEvent(std::string_view eventName);
};

}  // namespace QivNS
