// An event that, once offered, is refused for the next `interval` queries.
#pragma once

#include "reward/rules/BaseEventPopManager.h"

namespace QivNS {

class EventWithInterval final : public BaseEventPopManager {
public:
    EventWithInterval(std::shared_ptr<const PopRule> rule, std::unique_ptr<CoinRule> coin, int intervalValue);

    int interval;
    int coolDown = 0;

    void StartAfresh(const QivRuleContext& context) override;

protected:
    std::optional<RefusalReason> Judge() override;
    void Count(const CanShowResult& result) override;
};

}  // namespace QivNS
