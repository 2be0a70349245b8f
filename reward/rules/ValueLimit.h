// The amount band chosen for an offer, and which kind of cash rule chose it.
#pragma once

namespace QivNS {

enum class CashRuleManagerType { Unknow = 0, CostTotalCashRule = 1, RandCostTotalCashRule = 2 };

struct ValueLimit {
    CashRuleManagerType cashRuleManagerType = CashRuleManagerType::Unknow;
    double minLimit = 0;
    double maxLimit = 0;
};

}  // namespace QivNS
