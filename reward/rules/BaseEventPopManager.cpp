// Offer building shared by the pacing rules.
#include "reward/rules/BaseEventPopManager.h"

#include "reward/store/QivNumberText.h"

namespace QivNS {

BaseEventPopManager::BaseEventPopManager(std::shared_ptr<const PopRule> rule, std::unique_ptr<CoinRule> coin)
    : popRule(std::move(rule)), coinRule(std::move(coin)) {}

CanShowResult BaseEventPopManager::CanShowAndCount(std::string_view currency, bool isFloat, const ValueLimit& limit) {
    CanShowResult result;
    if (auto reason = Judge()) {
        result = CanShowResult::Fail(std::move(*reason));
    } else {
        const double value = coinRule->GetValue(limit);
        result = value > 0 ? CanShowResult::Success(std::string(currency), isFloat, popRule->pickCondition,
                                                    coinRule->GetCoinRuleType(), value)
                           : CanShowResult::Fail("block by value " + FormatDouble(value));
    }
    Count(result);
    return result;
}

}  // namespace QivNS
