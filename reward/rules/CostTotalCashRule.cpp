// Judge value of the CostTotalCashRule bands.
#include "reward/rules/CostTotalCashRule.h"

namespace QivNS {

double CostTotalCashRule::GetJudgeValue() const { return _achievements.GetCash(_currency); }

}  // namespace QivNS
