// Band selection by an earned amount: the last band whose successor starts above that amount.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "reward/rules/CashRuleManager.h"
#include "reward/rules/CostTotalParam.h"
#include "reward/store/QivAchievementManager.h"

namespace QivNS {

class BaseCostTotalCashRule : public CashRuleManager {
public:
    // bands is never empty.
    BaseCostTotalCashRule(const QivAchievementManager& achievements, std::string currency,
                          std::vector<CostTotalParam> bands);

    ValueLimit GetNextValueLimit() const override;
    void StartAfresh(const QivRuleContext& context) override;

protected:
    virtual CashRuleManagerType GetCashRuleManagerType() const = 0;
    virtual double GetJudgeValue() const = 0;
    virtual const char* JudgeLabel() const = 0;  // how the judge value is named in the log

    const std::vector<CostTotalParam>& bands() const { return _bands; }

    const QivAchievementManager* _achievements;  // never null
    std::string _currency;
    engine::Logger _log{"CashRule"};

private:
    std::vector<CostTotalParam> _bands;
    // The band is logged when the choice changes: a line on every query cost more than the query itself.
    mutable std::size_t _loggedBand = static_cast<std::size_t>(-1);
};

}  // namespace QivNS
