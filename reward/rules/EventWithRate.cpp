// Passes with probability rate %.
#include "reward/rules/EventWithRate.h"

#include "reward/rules/QivRuleContext.h"

namespace QivNS {

// Draws anew for every query and keeps no pacing between them, so a fresh start only resets the
// coin rule and switches the random source.
EventWithRate::EventWithRate(std::shared_ptr<const PopRule> rule, std::unique_ptr<CoinRule> coin, int rateValue,
                             engine::Random& random)
    : BaseEventPopManager(std::move(rule), std::move(coin)), rate(rateValue), _random(&random) {}

std::optional<RefusalReason> EventWithRate::Judge() {
    const int draw = _random->range(0, 100);
    // A draw equal to rate is refused: rate 30 passes on 29 but not on 30.
    if (rate <= draw) return RefusalReason("block by rate", {draw, rate});
    return std::nullopt;
}

void EventWithRate::StartAfresh(const QivRuleContext& context) {
    coinRule->StartAfresh(context);
    _random = &context.random;
}

}  // namespace QivNS
