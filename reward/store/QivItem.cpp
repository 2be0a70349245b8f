// A tier can be bought once the balance covers it and every condition is reached.
#include "reward/store/QivItem.h"

#include <algorithm>

#include "reward/store/QivAchievementManager.h"

namespace QivNS {

bool QivItem::CanBuy(const QivAchievementManager& achievements) const {
    if (value > achievements.GetCash(currency)) return false;
    return std::all_of(conditions.begin(), conditions.end(),
                       [&](const QivItemCondition& condition) { return condition.IsReach(achievements); });
}

}  // namespace QivNS
