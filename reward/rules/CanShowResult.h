// A collect offer: whether a reward event may be offered now, and for how much.
#pragma once

#include <string>

#include "reward/config/PickCondition.h"
#include "reward/rules/CoinRuleType.h"
#include "reward/rules/RefusalReason.h"

namespace QivNS {

struct CanShowResult {
    std::string currency;
    bool isFloat = false;
    bool canShow = false;
    RefusalReason reason;
    PickCondition pickCondition = PickCondition::direct;
    CoinRuleType coinRuleType = CoinRuleType::Unknow;
    double value = 0;  // the caller may double it before collecting

    static CanShowResult Success(std::string currency, bool isFloat, PickCondition pickCondition,
                                 CoinRuleType coinRuleType, double value) {
        return {std::move(currency), isFloat, true, {}, pickCondition, coinRuleType, value};
    }
    static CanShowResult Fail(RefusalReason reason) {
        CanShowResult result;
        result.reason = std::move(reason);
        return result;
    }
    static CanShowResult Fail(std::string reason) { return Fail(RefusalReason(std::move(reason))); }
};

}  // namespace QivNS
