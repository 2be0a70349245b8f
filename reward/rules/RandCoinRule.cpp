// Random amounts in [minLimit, maxLimit).
#include "reward/rules/RandCoinRule.h"

namespace QivNS {

double RandCoinRule::GetValue(const ValueLimit& limit) {
    return limit.minLimit + (limit.maxLimit - limit.minLimit) * _random.unit();
}

}  // namespace QivNS
