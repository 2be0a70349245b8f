// Offer building shared by the pacing rules: judge, value, then count.
#pragma once

#include <memory>
#include <optional>

#include "reward/config/PopRule.h"
#include "reward/rules/CoinRule.h"
#include "reward/rules/EventPopManager.h"

namespace QivNS {

class BaseEventPopManager : public EventPopManager {
public:
    BaseEventPopManager(std::shared_ptr<const PopRule> rule, std::unique_ptr<CoinRule> coin);

    std::shared_ptr<const PopRule> popRule;  // never null; shared with the rules taken afresh from this one
    std::unique_ptr<CoinRule> coinRule;

    const std::string& GetEventName() const override { return popRule->eventName; }
    CanShowResult CanShowAndCount(std::string_view currency, bool isFloat, const ValueLimit& limit) override;

protected:
    // The reason this event may not pop now, or nullopt.
    virtual std::optional<RefusalReason> Judge() = 0;
    virtual void Count(const CanShowResult& result) = 0;
};

}  // namespace QivNS
