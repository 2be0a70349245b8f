// What the decision rules read: balances, a random source and the UTC clock.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Random.h"
#include "reward/store/QivAchievementManager.h"

namespace QivNS {

struct QivRuleContext {
    const QivAchievementManager& achievements;
    engine::Random& random;
    std::function<std::int64_t()> utcNow;  // whole seconds since 1970
};

}  // namespace QivNS
