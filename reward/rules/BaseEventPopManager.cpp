// Offer building shared by the pacing rules.
#include "reward/rules/BaseEventPopManager.h"

#include "reward/store/QivNumberText.h"

namespace QivNS {

BaseEventPopManager::BaseEventPopManager(std::shared_ptr<const PopRule> rule, std::unique_ptr<CoinRule> coin)
    : popRule(std::move(rule)), coinRule(std::move(coin)) {}

// Built in the returned object: most queries are refusals, and the chips of one pop ask by the dozen.
CanShowResult BaseEventPopManager::CanShowAndCount(std::string_view currency, bool isFloat, const ValueLimit& limit) {
    CanShowResult result;
    if (auto reason = Judge()) {
        result.reason = std::move(*reason);
    } else if (const double value = coinRule->GetValue(limit); value > 0) {
        result.currency = currency;
        result.isFloat = isFloat;
        result.canShow = true;
        result.pickCondition = popRule->pickCondition;
        result.coinRuleType = coinRule->GetCoinRuleType();
        result.value = value;
    } else {
        result.reason = RefusalReason("block by value " + FormatDouble(value));
    }
    Count(result);
    return result;
}

}  // namespace QivNS
