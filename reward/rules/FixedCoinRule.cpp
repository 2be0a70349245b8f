// Cost-total bands cap a fixed amount below their maximum; random-part bands always pay it.
#include "reward/rules/FixedCoinRule.h"

namespace QivNS {

double FixedCoinRule::GetValue(const ValueLimit& limit) {
    switch (limit.cashRuleManagerType) {
        case CashRuleManagerType::RandCostTotalCashRule: return fixedValue;
        case CashRuleManagerType::CostTotalCashRule: return fixedValue < limit.maxLimit ? fixedValue : -1;
        case CashRuleManagerType::Unknow: break;
    }
    return -1;
}

}  // namespace QivNS
