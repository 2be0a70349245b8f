// One redeemable tier of a currency.
#pragma once

#include <string>
#include <vector>

#include "reward/store/QivItemCondition.h"

namespace QivNS {

struct QivItem {
    std::string currency;
    std::string name;
    double value = 0;  // the balance the tier pays out
    std::vector<QivItemCondition> conditions;

    bool CanBuy(const QivAchievementManager& achievements) const;
};

}  // namespace QivNS
