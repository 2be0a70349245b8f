// Band selection shared by the two cost-total cash rules.
#include "reward/rules/BaseCostTotalCashRule.h"

#include "reward/rules/QivRuleContext.h"

namespace QivNS {
namespace {

// Turns an earned amount into a pay range. The subclass supplies the amount and the rule kind,
// GetNextValueLimit walks the bands with them, and the range it returns carries the kind because
// FixedCoinRule treats the two kinds differently. Only the log reads the remembered band, so it
// never affects the choice.
const char* typeName(CashRuleManagerType type) {
    switch (type) {
        case CashRuleManagerType::CostTotalCashRule: return "CostTotalCashRule";
        case CashRuleManagerType::RandCostTotalCashRule: return "RandCostTotalCashRule";
        case CashRuleManagerType::Unknow: break;
    }
    return "Unknow";
}

}  // namespace

BaseCostTotalCashRule::BaseCostTotalCashRule(const QivAchievementManager& achievements, std::string currency,
                                             std::vector<CostTotalParam> bands)
    : _achievements(&achievements), _currency(std::move(currency)), _bands(std::move(bands)) {}

ValueLimit BaseCostTotalCashRule::GetNextValueLimit() const {
    const double judge = GetJudgeValue();
    // The walk stops before the first successor that starts above the amount. With minAmounts 0,
    // 10 and 50, a judge value of 10 picks the second band and 9.99 the first.
    size_t band = 0;
    while (band + 1 < _bands.size() && _bands[band + 1].minAmount <= judge) ++band;
    const CostTotalParam& chosen = _bands[band];
    const CashRuleManagerType type = GetCashRuleManagerType();
    if (band != _loggedBand) {
        _loggedBand = band;
        _log.line(JudgeLabel(), judge);
        _log.line("pick ", typeName(type), " params amount:", chosen.minAmount, "[", chosen.randMin, ",",
                  chosen.randMax, "]");
    }
    return {type, chosen.randMin, chosen.randMax};
}

void BaseCostTotalCashRule::StartAfresh(const QivRuleContext& context) {
    _achievements = &context.achievements;
    // Matches no band index, so the next query logs its choice.
    _loggedBand = static_cast<std::size_t>(-1);
}

}  // namespace QivNS
