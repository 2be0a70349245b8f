// Random amounts in [minLimit, maxLimit).
#include "reward/rules/RandCoinRule.h"

#include "reward/rules/QivRuleContext.h"

namespace QivNS {

// Maps a unit draw linearly onto the band: limits 2 and 6 with a draw of 0.25 give 3.
double RandCoinRule::GetValue(const ValueLimit& limit) {
    return limit.minLimit + (limit.maxLimit - limit.minLimit) * _random->unit();
}

void RandCoinRule::StartAfresh(const QivRuleContext& context) { _random = &context.random; }

}  // namespace QivNS
