// Picks the amount band of a currency.
#pragma once

#include <memory>

#include "reward/rules/ValueLimit.h"

namespace QivNS {

struct QivRuleContext;

class CashRuleManager {
public:
    virtual ~CashRuleManager() = default;
    virtual ValueLimit GetNextValueLimit() const = 0;
    // The same bands as freshly built from the configuration, reading `context`'s balances.
    virtual std::unique_ptr<CashRuleManager> Afresh(const QivRuleContext& context) const = 0;
};

}  // namespace QivNS
