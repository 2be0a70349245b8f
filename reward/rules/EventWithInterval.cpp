// Query-counted pacing. A refusal on value while coolDown is 0 drives it negative, which then
// refuses the event for the rest of the run: the configured behaviour, kept as is.
#include "reward/rules/EventWithInterval.h"

#include "reward/rules/QivRuleContext.h"

namespace QivNS {

EventWithInterval::EventWithInterval(std::shared_ptr<const PopRule> rule, std::unique_ptr<CoinRule> coin,
                                     int intervalValue)
    : BaseEventPopManager(std::move(rule), std::move(coin)), interval(intervalValue) {}

std::optional<RefusalReason> EventWithInterval::Judge() {
    if (coolDown != 0) return RefusalReason("block by interval", {coolDown});
    return std::nullopt;
}

void EventWithInterval::Count(const CanShowResult& result) {
    if (result.canShow)
        coolDown = interval;
    else
        coolDown -= 1;
}

void EventWithInterval::StartAfresh(const QivRuleContext& context) {
    coinRule->StartAfresh(context);
    coolDown = 0;
}

}  // namespace QivNS
