// Builds the rule objects named by a configuration.
#pragma once

#include <memory>
#include <string>

#include "reward/config/CashRule.h"
#include "reward/config/PopRule.h"
#include "reward/rules/CashRuleManager.h"
#include "reward/rules/CoinRule.h"
#include "reward/rules/EventPopManager.h"
#include "reward/rules/QivRuleContext.h"

namespace QivNS {

class ConfigParser {
public:
    // nullptr for an unknown kind, or a rule without usable bands.
    static std::unique_ptr<CashRuleManager> ParseCashRule(const QivRuleContext& context, const std::string& currency,
                                                          const CashRule& cashRule);
    // nullptr for an unknown pacing kind or an unreadable parameter: the event is then not offered.
    static std::unique_ptr<EventPopManager> ParsePopRule(const QivRuleContext& context, const PopRule& popRule);
    static std::unique_ptr<CoinRule> ParseCoinRule(const QivRuleContext& context, const PopRule& popRule);
};

}  // namespace QivNS
