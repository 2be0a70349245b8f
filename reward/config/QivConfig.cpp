// Parses the configuration strictly: a document with a missing member, a wrong JSON type or an
// unreadable number is rejected whole, so the module never runs on a half-filled configuration.
#include "reward/config/QivConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "reward/config/DocumentDigest.h"
#include "reward/store/QivNumberText.h"

namespace QivNS {
namespace {

using nlohmann::json;

const engine::Logger& log() {
    static const engine::Logger logger{"QivConfig"};
    return logger;
}

struct Rejected : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const json& member(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) throw Rejected(std::string("missing \"") + name + "\"");
    return *it;
}

const json& typed(const json& value, json::value_t type, const char* name) {
    const bool matches = type == json::value_t::number_integer ? value.is_number_integer() : value.type() == type;
    if (!matches) throw Rejected(std::string("\"") + name + "\" has the wrong JSON type");
    return value;
}

std::string stringMember(const json& object, const char* name) {
    return typed(member(object, name), json::value_t::string, name).get<std::string>();
}

std::string optionalString(const json& object, const char* name, const char* fallback) {
    return object.contains(name) ? stringMember(object, name) : fallback;
}

const json& arrayMember(const json& object, const char* name) {
    return typed(member(object, name), json::value_t::array, name);
}

const json& objectOf(const json& value, const char* what) {
    return typed(value, json::value_t::object, what);
}

double decimal(const std::string& text, const char* name) {
    const auto value = ParseDecimal(text);
    if (!value) throw Rejected(std::string("\"") + name + "\" is not a decimal: \"" + text + "\"");
    return *value;
}

int integer(const std::string& text, const char* name) {
    const auto value = ParseInteger(text);
    if (!value) throw Rejected(std::string("\"") + name + "\" is not an integer: \"" + text + "\"");
    return *value;
}

PickCondition pickCondition(const std::string& text) {
    if (text == "direct") return PickCondition::direct;
    if (text == "double") return PickCondition::doubleRule;
    if (text == "nopop") return PickCondition::nopop;
    return PickCondition::ad;
}

bool isPacingKind(const std::string& name) {
    return name == "event_with_interval" || name == "event_with_cooldown" || name == "event_with_rate";
}

QivItem parseItem(const json& object, const std::string& currency) {
    objectOf(object, "item_configs[]");
    QivItem item;
    item.currency = currency;
    item.name = stringMember(object, "item_name");
    item.value = decimal(stringMember(object, "value"), "value");
    for (const json& entry : arrayMember(object, "item_conditions")) {
        objectOf(entry, "item_conditions[]");
        QivItemCondition condition;
        condition.name = stringMember(entry, "name");
        condition.value = integer(stringMember(entry, "param"), "param");
        condition.op = stringMember(entry, "op");
        item.conditions.push_back(std::move(condition));
    }
    return item;
}

PopRule parsePopRule(const json& object) {
    objectOf(object, "pop_rules[]");
    PopRule rule;
    rule.name = optionalString(object, "name", "");
    rule.pickCondition = pickCondition(optionalString(object, "pick_condition", ""));
    rule.param = optionalString(object, "param", "");
    rule.eventName = optionalString(object, "event", "");
    rule.coinRuleName = optionalString(object, "coin_rule_name", "");
    rule.coinNum = optionalString(object, "coin_num", "");
    // Numbers are checked where a rule will read them; unknown pacing kinds are skipped later anyway.
    if (isPacingKind(rule.name)) integer(rule.param, "param");
    if (rule.coinRuleName == "fixed_coin") decimal(rule.coinNum, "coin_num");
    return rule;
}

CashRule parseCashRule(const json& object) {
    objectOf(object, "cash_rule");
    CashRule rule;
    rule.name = stringMember(object, "name");
    for (const json& entry : arrayMember(object, "params")) {
        const std::string text = typed(entry, json::value_t::string, "params[]").get<std::string>();
        const auto first = text.find(',');
        const auto second = first == std::string::npos ? first : text.find(',', first + 1);
        if (second == std::string::npos || text.find(',', second + 1) != std::string::npos)
            throw Rejected("a cash band needs three decimals: \"" + text + "\"");
        decimal(text.substr(0, first), "params[]");
        decimal(text.substr(first + 1, second - first - 1), "params[]");
        decimal(text.substr(second + 1), "params[]");
        rule.rules.push_back(text);
    }
    return rule;
}

CurrencyConfig parseCurrency(const json& object) {
    objectOf(object, "mulit_currency[]");
    CurrencyConfig config;
    config.currency = stringMember(object, "currency");
    config.isFloat = optionalString(object, "is_float", "") == "1";
    for (const json& entry : arrayMember(object, "item_configs")) config.items.push_back(parseItem(entry, config.currency));
    for (const json& entry : arrayMember(object, "pop_rules")) config.popRules.push_back(parsePopRule(entry));
    config.cashRule = parseCashRule(member(object, "cash_rule"));
    return config;
}

std::string describe(const QivConfig& config) {
    std::string text = "returnType:" + config.returnType + " currencies:";
    for (const auto& currency : config.currencyMap)
        text += " " + currency.currency + "(" + std::to_string(currency.items.size()) + " items, " +
                std::to_string(currency.popRules.size()) + " pop rules, " +
                std::to_string(currency.cashRule.rules.size()) + " bands)";
    return text;
}

}  // namespace

std::optional<QivConfig> QivConfig::Parse(std::string_view jsonStr) {
    // The document is named by size and digest: logging it whole cost more than parsing it.
    log().line("ready to parse ", DescribeDocument(jsonStr));
    const json root = json::parse(jsonStr, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        log().line("qiv:parse json error ", DescribeDocument(jsonStr));
        return std::nullopt;
    }
    try {
        QivConfig config;
        config.isSuccess = typed(member(root, "isSuccess"), json::value_t::boolean, "isSuccess").get<bool>();
        if (!config.isSuccess) {
            log().line("qiv:get config but isSuccess is false");
            return config;
        }
        const json& data = objectOf(member(root, "data"), "data");
        config.returnType = optionalString(data, "returnType", "pass");
        for (const json& entry : arrayMember(data, "mulit_currency")) {
            CurrencyConfig currency = parseCurrency(entry);
            auto it = std::find_if(config.currencyMap.begin(), config.currencyMap.end(),
                                   [&](const CurrencyConfig& known) { return known.currency == currency.currency; });
            if (it != config.currencyMap.end())
                *it = std::move(currency);
            else
                config.currencyMap.push_back(std::move(currency));
        }
        log().line("qiv:get api correct and parse finish ", describe(config));
        return config;
    } catch (const Rejected& error) {
        log().line("qiv:config rejected: ", error.what());
        return std::nullopt;
    }
}

std::vector<std::string> QivConfig::GetAllCurrency() const {
    std::vector<std::string> names;
    for (const auto& currency : currencyMap) names.push_back(currency.currency);
    return names;
}

const CurrencyConfig* QivConfig::Find(std::string_view currency) const {
    for (const auto& config : currencyMap)
        if (config.currency == currency) return &config;
    return nullptr;
}

const std::vector<QivItem>* QivConfig::GetAllItems(std::string_view currency) const {
    const CurrencyConfig* config = Find(currency);
    return config ? &config->items : nullptr;
}

}  // namespace QivNS
