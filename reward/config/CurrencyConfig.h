// One configured currency: its tiers, reward events and amount bands.
#pragma once

#include <string>
#include <vector>

#include "reward/config/CashRule.h"
#include "reward/config/PopRule.h"
#include "reward/store/QivItem.h"

namespace QivNS {

struct CurrencyConfig {
    std::string currency;
    bool isFloat = false;
    std::vector<QivItem> items;  // list position = tier index
    std::vector<PopRule> popRules;
    CashRule cashRule;
};

}  // namespace QivNS
