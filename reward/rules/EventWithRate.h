// An event that pops with a fixed chance in percent.
#pragma once

#include "engine/core/Random.h"
#include "reward/rules/BaseEventPopManager.h"

namespace QivNS {

class EventWithRate final : public BaseEventPopManager {
public:
    EventWithRate(std::shared_ptr<const PopRule> rule, std::unique_ptr<CoinRule> coin, int rateValue,
                  engine::Random& random);

    int rate;

    void StartAfresh(const QivRuleContext& context) override;

protected:
    std::optional<RefusalReason> Judge() override;
    void Count(const CanShowResult&) override {}

private:
    engine::Random* _random;  // never null
};

}  // namespace QivNS
