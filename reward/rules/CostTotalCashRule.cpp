// Judge value of the CostTotalCashRule bands.
#include "reward/rules/CostTotalCashRule.h"

namespace QivNS {

// Credits still flying count: otherwise a burst of coins would all be judged by the balance before them.
double CostTotalCashRule::GetJudgeValue() const {
    return _achievements->GetCash(_currency) + _achievements->GetPendingCash(_currency);
}

}  // namespace QivNS
