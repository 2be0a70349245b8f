// Chooses an offer's amount inside its band.
#pragma once

#include <memory>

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
    // The same rule as freshly built from its configuration, reading `context`.
    virtual std::unique_ptr<CoinRule> Afresh(const QivRuleContext& context) const = 0;
};

}  // namespace QivNS
