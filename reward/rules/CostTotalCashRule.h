// Bands chosen by the whole balance of the currency.
#pragma once

#include "reward/rules/BaseCostTotalCashRule.h"

namespace QivNS {

class CostTotalCashRule final : public BaseCostTotalCashRule {
public:
    using BaseCostTotalCashRule::BaseCostTotalCashRule;

protected:
    CashRuleManagerType GetCashRuleManagerType() const override { return CashRuleManagerType::CostTotalCashRule; }
    double GetJudgeValue() const override;
    const char* JudgeLabel() const override { return "getting judge value total:"; }
};

}  // namespace QivNS
