// Picks the amount band of a currency.
#pragma once

#include "reward/rules/ValueLimit.h"

namespace QivNS {

class CashRuleManager {
public:
    virtual ~CashRuleManager() = default;
    virtual ValueLimit GetNextValueLimit() const = 0;
};

}  // namespace QivNS
