// Judge value of the CostTotalCashRule bands.
#include "reward/rules/CostTotalCashRule.h"

namespace QivNS {

double CostTotalCashRule::GetJudgeValue() const {
    const double judge = _achievements.GetCash(_currency);
    _log.line("getting judge value total:", judge);
    return judge;
}

}  // namespace QivNS
