// Bands chosen by only the part earned by random coins of the currency.
#pragma once

#include "reward/rules/BaseCostTotalCashRule.h"

namespace QivNS {

class RandCostTotalCashRule final : public BaseCostTotalCashRule {
public:
    using BaseCostTotalCashRule::BaseCostTotalCashRule;

protected:
    CashRuleManagerType GetCashRuleManagerType() const override { return CashRuleManagerType::RandCostTotalCashRule; }
    double GetJudgeValue() const override;
    const char* JudgeLabel() const override { return "getting judge value only rand:"; }
};

}  // namespace QivNS
