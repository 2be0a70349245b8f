// A uniform amount anywhere in the band.
#pragma once

#include "engine/core/Random.h"
#include "reward/rules/CoinRule.h"

namespace QivNS {

class RandCoinRule final : public CoinRule {
public:
    explicit RandCoinRule(engine::Random& random) : _random(&random) {}

    double GetValue(const ValueLimit& limit) override;
    CoinRuleType GetCoinRuleType() const override { return CoinRuleType::Rand; }
    void StartAfresh(const QivRuleContext& context) override;

private:
    engine::Random* _random;  // never null
};

}  // namespace QivNS
