// Routes a show-collect query to its currency.
#include "reward/rules/QivPopManager.h"

#include "engine/core/Log.h"

namespace QivNS {

// Holds one set of rules per currency name and hands each query to the set it names. Pacing lives
// inside those sets, so StartAfresh resets them in place and keeps the parsed configuration.
QivPopManager::QivPopManager(const QivRuleContext& context, const QivConfig& config) {
    const engine::Logger log{"QivPopManager"};
    for (const CurrencyConfig& currency : config.currencyMap) {
        log.line("add CurrencyPopManager ", currency.currency);
        // A currency listed twice keeps only the later entry, with none of the earlier one's
        // events.
        popManagers.insert_or_assign(currency.currency, CurrencyPopManager(context, currency));
    }
}

void QivPopManager::StartAfresh(const QivRuleContext& context) {
    for (auto& [currency, manager] : popManagers) manager.StartAfresh(context);
}

CanShowResult QivPopManager::ShowCollectWithEvent(std::string_view currency, std::string_view eventName) {
    const auto it = popManagers.find(currency);
    if (it == popManagers.end()) return CanShowResult::Fail("not find this currency " + std::string(currency));
    return it->second.ShowCollectWithEvent(eventName);
}

}  // namespace QivNS
