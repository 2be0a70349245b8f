// Time-based pacing on whole UTC seconds.
#include "reward/rules/EventWithCoolDown.h"

#include "reward/rules/QivRuleContext.h"

namespace QivNS {

// Refuses an event until more than interval seconds have passed since its last granted offer.
// Judge must run before Count: it stores the clock reading that Count then records, so both use
// the same second.
EventWithCoolDown::EventWithCoolDown(std::shared_ptr<const PopRule> rule, std::unique_ptr<CoinRule> coin,
                                     int intervalValue, std::function<std::int64_t()> utcNow)
    : BaseEventPopManager(std::move(rule), std::move(coin)), interval(intervalValue), _utcNow(std::move(utcNow)) {}

std::optional<RefusalReason> EventWithCoolDown::Judge() {
    _judgedAt = _utcNow();
    // With interval 30 and lastTs 1000, second 1030 is still refused and 1031 passes.
    if (_judgedAt <= lastTs + interval)
        return RefusalReason("block by time", {interval, lastTs, _judgedAt});
    return std::nullopt;
}

void EventWithCoolDown::Count(const CanShowResult& result) {
    if (result.canShow) lastTs = _judgedAt;
}

void EventWithCoolDown::StartAfresh(const QivRuleContext& context) {
    coinRule->StartAfresh(context);
    lastTs = 0;
    _judgedAt = 0;
    _utcNow = context.utcNow;
}

}  // namespace QivNS
