// Judge value of the RandCostTotalCashRule bands.
#include "reward/rules/RandCostTotalCashRule.h"

#include "reward/rules/QivRuleContext.h"

namespace QivNS {

// Random credits still flying count, as for the whole balance.
double RandCostTotalCashRule::GetJudgeValue() const {
    return _achievements.GetRandCash(_currency) + _achievements.GetPendingRandCash(_currency);
}

std::unique_ptr<CashRuleManager> RandCostTotalCashRule::Afresh(const QivRuleContext& context) const {
    return std::make_unique<RandCostTotalCashRule>(context.achievements, _currency, bands());
}

}  // namespace QivNS
