// One condition of a redeemable tier: a counter that must reach a target.
#pragma once

#include <string>

namespace QivNS {

class QivAchievementManager;

struct QivItemCondition {
    std::string name;
    int value = 0;  // target
    std::string textId;
    std::string op;

    // "active_day", "cp_level" and "show_ad_number" are the counters a condition can test; others read 0.
    int GetNowValue(const QivAchievementManager& achievements) const;
    bool IsReach(const QivAchievementManager& achievements) const;
};

}  // namespace QivNS
