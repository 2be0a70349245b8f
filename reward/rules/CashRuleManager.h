// Picks the amount band of a currency.
#pragma once

#include "reward/rules/ValueLimit.h"

namespace QivNS {

struct QivRuleContext;

class CashRuleManager {
public:
    virtual ~CashRuleManager() = default;
    virtual ValueLimit GetNextValueLimit() const = 0;
    // As freshly built from the configuration from now on, reading `context`'s balances.
    virtual void StartAfresh(const QivRuleContext& context) = 0;
};

}  // namespace QivNS
