// One currency's offer: band first, then the event's own pacing and amount.
#include "reward/rules/CurrencyPopManager.h"

#include "reward/rules/ConfigParser.h"

namespace QivNS {

// Builds the rules of one currency and answers its offers by passing the band from the cash rule
// to the event's manager. The configuration is moved into currencyConfig first, and the cash rule
// is parsed from that member, so currencyConfig must stay declared before cashRuleManager. A
// currency whose cash rule can't be built still exists, but refuses every event.
CurrencyPopManager::CurrencyPopManager(const QivRuleContext& context, CurrencyConfig config)
    : currencyConfig(std::make_shared<const CurrencyConfig>(std::move(config))),
      cashRuleManager(ConfigParser::ParseCashRule(context, currencyConfig->currency, currencyConfig->cashRule)) {
    // Events whose rule can't be parsed get no entry. When a name repeats, the last rule that
    // parses wins.
    for (const PopRule& rule : currencyConfig->popRules)
        if (auto manager = ConfigParser::ParsePopRule(context, rule))
            eventPopManagers[rule.eventName] = std::move(manager);
}

void CurrencyPopManager::StartAfresh(const QivRuleContext& context) {
    if (cashRuleManager) cashRuleManager->StartAfresh(context);
    for (const auto& [event, manager] : eventPopManagers) manager->StartAfresh(context);
}

CanShowResult CurrencyPopManager::ShowCollectWithEvent(std::string_view eventName) {
    if (!cashRuleManager) return CanShowResult::Fail("no usable cash rule for currency " + currencyConfig->currency);
    // The event first: an unknown one is refused without reading the balance.
    const auto it = eventPopManagers.find(eventName);
    if (it == eventPopManagers.end()) return CanShowResult::Fail("not found this event pop manager");
    const ValueLimit limit = cashRuleManager->GetNextValueLimit();
    return it->second->CanShowAndCount(currencyConfig->currency, currencyConfig->isFloat, limit);
}

}  // namespace QivNS
