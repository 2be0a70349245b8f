// A configured amount, paid only where the band allows it.
#pragma once

#include "reward/rules/CoinRule.h"

namespace QivNS {

class FixedCoinRule final : public CoinRule {
public:
    explicit FixedCoinRule(double value) : fixedValue(value) {}

    double fixedValue;

    double GetValue(const ValueLimit& limit) override;
    CoinRuleType GetCoinRuleType() const override { return CoinRuleType::Fixed; }
    void StartAfresh(const QivRuleContext&) override {}
};

}  // namespace QivNS
