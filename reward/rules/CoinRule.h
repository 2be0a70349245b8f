// Chooses an offer's amount inside its band.
#pragma once

#include "reward/rules/CoinRuleType.h"
#include "reward/rules/ValueLimit.h"

namespace QivNS {

struct QivRuleContext;

class CoinRule {
public:
    virtual ~CoinRule() = default;
    // A value ≤ 0 means the event cannot pay in this band.
    virtual double GetValue(const ValueLimit& limit) = 0;
    virtual CoinRuleType GetCoinRuleType() const = 0;
    // As freshly built from its configuration from now on, reading `context`.
    virtual void StartAfresh(const QivRuleContext& context) = 0;
};

}  // namespace QivNS
