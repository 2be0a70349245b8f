// Judge value of the RandCostTotalCashRule bands.
#include "reward/rules/RandCostTotalCashRule.h"

namespace QivNS {

double RandCostTotalCashRule::GetJudgeValue() const { return _achievements.GetRandCash(_currency); }

}  // namespace QivNS
