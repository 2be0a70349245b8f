// Redeem conditions read the module's counters.
#include "reward/store/QivItemCondition.h"

#include "reward/store/QivAchievementManager.h"

namespace QivNS {

// Reads the counter a condition names from the achievement manager and compares it with the
// target. Equality is enough, and an unknown name reads 0, so a positive target on it is never
// reached.
int QivItemCondition::GetNowValue(const QivAchievementManager& achievements) const {
    if (name == QivAchievementManager::ACTIVE_DAY) return achievements.GetActiveDay();
    if (name == QivAchievementManager::CP_LEVEL) return achievements.GetLevel();
    if (name == QivAchievementManager::SHOW_AD_NUMBER) return achievements.GetShowAdNumber();
    return 0;
}

bool QivItemCondition::IsReach(const QivAchievementManager& achievements) const {
    return value <= GetNowValue(achievements);
}

}  // namespace QivNS
