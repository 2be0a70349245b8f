// One amount band: balances from minAmount on pay between randMin and randMax.
#pragma once

namespace QivNS {

struct CostTotalParam {
    double minAmount = 0;
    double randMin = 0;
    double randMax = 0;
};

}  // namespace QivNS
