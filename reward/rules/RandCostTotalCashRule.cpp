// Judge value of the RandCostTotalCashRule bands.
#include "reward/rules/RandCostTotalCashRule.h"

namespace QivNS {

// Random credits still flying count, as for the whole balance.
double RandCostTotalCashRule::GetJudgeValue() const {
    return _achievements->GetRandCash(_currency) + _achievements->GetPendingRandCash(_currency);
}

}  // namespace QivNS
