// Chooses an offer's amount inside its band.
#pragma once

#include "reward/rules/CoinRuleType.h"
#include "reward/rules/ValueLimit.h"

namespace QivNS {

class CoinRule {
public:
    virtual ~CoinRule() = default;
    // A value ≤ 0 means the event cannot pay in this band.
    virtual double GetValue(const ValueLimit& limit) = 0;
    virtual CoinRuleType GetCoinRuleType() const = 0;
};

}  // namespace QivNS
