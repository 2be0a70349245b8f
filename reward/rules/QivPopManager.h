// The decision rules of every configured currency.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "reward/config/QivConfig.h"
#include "reward/rules/CurrencyPopManager.h"

namespace QivNS {

class QivPopManager {
public:
    QivPopManager(const QivRuleContext& context, const QivConfig& config);
    // The rules as `config` built them, with the pacing of a fresh start and reading `context` from now on: a
    // new start of the module without parsing its configuration again or building new rules.
    void StartAfresh(const QivRuleContext& context);

    std::map<std::string, CurrencyPopManager, NameOrder> popManagers;

    CanShowResult ShowCollectWithEvent(std::string_view currency, std::string_view eventName);
};

}  // namespace QivNS
