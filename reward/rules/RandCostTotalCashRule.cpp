// Judge value of the RandCostTotalCashRule bands.
#include "reward/rules/RandCostTotalCashRule.h"

namespace QivNS {

double RandCostTotalCashRule::GetJudgeValue() const {
    const double judge = _achievements.GetRandCash(_currency);
    _log.line("getting judge value only rand:", judge);
    return judge;
}

}  // namespace QivNS
