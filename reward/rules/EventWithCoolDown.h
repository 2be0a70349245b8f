// An event that, once offered, is refused for `interval` seconds of UTC time.
#pragma once

#include <cstdint>
#include <functional>

#include "reward/rules/BaseEventPopManager.h"

namespace QivNS {

class EventWithCoolDown final : public BaseEventPopManager {
public:
    EventWithCoolDown(std::shared_ptr<const PopRule> rule, std::unique_ptr<CoinRule> coin, int intervalValue,
                      std::function<std::int64_t()> utcNow);

    int interval;
    std::int64_t lastTs = 0;

    void StartAfresh(const QivRuleContext& context) override;

protected:
    std::optional<RefusalReason> Judge() override;
    void Count(const CanShowResult& result) override;

private:
    std::function<std::int64_t()> _utcNow;
    std::int64_t _judgedAt = 0;
};

}  // namespace QivNS
