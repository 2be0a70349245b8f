// Random amounts in [minLimit, maxLimit).
#include "reward/rules/RandCoinRule.h"

#include "reward/rules/QivRuleContext.h"

namespace QivNS {

double RandCoinRule::GetValue(const ValueLimit& limit) {
    return limit.minLimit + (limit.maxLimit - limit.minLimit) * _random.unit();
}

std::unique_ptr<CoinRule> RandCoinRule::Afresh(const QivRuleContext& context) const {
    return std::make_unique<RandCoinRule>(context.random);
}

}  // namespace QivNS
