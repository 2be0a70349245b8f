// Rule objects from configuration records.
#include "reward/rules/ConfigParser.h"

#include "engine/core/Log.h"
#include "reward/rules/CostTotalCashRule.h"
#include "reward/rules/EventWithCoolDown.h"
#include "reward/rules/EventWithInterval.h"
#include "reward/rules/EventWithRate.h"
#include "reward/rules/FixedCoinRule.h"
#include "reward/rules/RandCoinRule.h"
#include "reward/rules/RandCostTotalCashRule.h"
#include "reward/store/QivNumberText.h"

namespace QivNS {
namespace {

// Maps configuration names and number texts to rule objects: one cash rule per currency, and for
// each event a pacing rule that owns its coin rule. Every reader returns nullptr or nullopt at the
// first text it can't use, so callers get a complete rule or none. The rules keep pointers into
// the context's balances and random source, which must therefore outlive them or be replaced
// through StartAfresh.
const engine::Logger& log() {
    static const engine::Logger logger{"ConfigParser"};
    return logger;
}

// Splits at the first two commas, so "100,0.5,2" becomes minAmount 100, randMin 0.5, randMax 2.
// Fewer than two commas is a failure, and a further comma stays in the last piece for ParseDecimal
// to judge.
std::optional<CostTotalParam> parseBand(const std::string& text) {
    const auto first = text.find(',');
    if (first == std::string::npos) return std::nullopt;
    const auto second = text.find(',', first + 1);
    if (second == std::string::npos) return std::nullopt;
    const auto minAmount = ParseDecimal(std::string_view(text).substr(0, first));
    // The length leaves out both commas: in "100,0.5,2" they sit at 3 and 7, giving 3 characters
    // from position 4.
    const auto randMin = ParseDecimal(std::string_view(text).substr(first + 1, second - first - 1));
    const auto randMax = ParseDecimal(std::string_view(text).substr(second + 1));
    if (!minAmount || !randMin || !randMax) return std::nullopt;
    return CostTotalParam{*minAmount, *randMin, *randMax};
}

}  // namespace

std::unique_ptr<CashRuleManager> ConfigParser::ParseCashRule(const QivRuleContext& context,
                                                             const std::string& currency, const CashRule& cashRule) {
    const bool total = cashRule.name == "cost_total";
    if (!total && cashRule.name != "rand_cost_total") {
        log().line("unknown cash rule \"", cashRule.name, "\" for ", currency);
        return nullptr;
    }
    std::vector<CostTotalParam> bands;
    for (const std::string& text : cashRule.rules) {
        auto band = parseBand(text);
        if (!band) {
            log().line("unreadable cash band \"", text, "\" for ", currency);
            // One bad band drops the whole rule. Skipping it would let the band before it pay for
            // the amounts it was meant to cover.
            return nullptr;
        }
        bands.push_back(*band);
    }
    // Band selection reads the first band without checking, so an empty list must not get past
    // this point.
    if (bands.empty()) {
        log().line("cash rule without bands for ", currency);
        return nullptr;
    }
    if (total) return std::make_unique<CostTotalCashRule>(context.achievements, currency, std::move(bands));
    return std::make_unique<RandCostTotalCashRule>(context.achievements, currency, std::move(bands));
}

std::unique_ptr<EventPopManager> ConfigParser::ParsePopRule(const QivRuleContext& context, const PopRule& popRule) {
    const bool interval = popRule.name == "event_with_interval";
    const bool coolDown = popRule.name == "event_with_cooldown";
    const bool rate = popRule.name == "event_with_rate";
    if (!interval && !coolDown && !rate) return nullptr;
    const auto param = ParseInteger(popRule.param);
    if (!param) {
        log().line("unreadable param \"", popRule.param, "\" of event ", popRule.eventName);
        return nullptr;
    }
    // The coin rule is built before the pacing rule because the latter calls it without a null
    // check.
    auto coin = ParseCoinRule(context, popRule);
    if (!coin) return nullptr;
    // Copies the record, so the rule doesn't depend on the lifetime of the caller's configuration.
    auto rule = std::make_shared<const PopRule>(popRule);
    if (interval) return std::make_unique<EventWithInterval>(std::move(rule), std::move(coin), *param);
    if (coolDown)
        return std::make_unique<EventWithCoolDown>(std::move(rule), std::move(coin), *param, context.utcNow);
    return std::make_unique<EventWithRate>(std::move(rule), std::move(coin), *param, context.random);
}

std::unique_ptr<CoinRule> ConfigParser::ParseCoinRule(const QivRuleContext& context, const PopRule& popRule) {
    // Any name but "fixed_coin" gives random amounts, and coinNum is then not read at all.
    if (popRule.coinRuleName != "fixed_coin") return std::make_unique<RandCoinRule>(context.random);
    const auto value = ParseDecimal(popRule.coinNum);
    if (!value) {
        log().line("unreadable coin_num \"", popRule.coinNum, "\" of event ", popRule.eventName);
        return nullptr;
    }
    return std::make_unique<FixedCoinRule>(*value);
}

}  // namespace QivNS
