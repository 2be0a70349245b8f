// Parses the configuration strictly: a document with a missing member, a wrong JSON type or an
// unreadable number is rejected whole, so the module never runs on a half-filled configuration.
#include "reward/config/QivConfig.h"

#include "engine/core/Log.h"
#include "reward/config/DocumentDigest.h"
#include "reward/config/QivConfigReader.h"

namespace QivNS {
namespace {

const engine::Logger& log() {
    static const engine::Logger logger{"QivConfig"};
    return logger;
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
    QivConfigReading reading = ReadQivConfig(jsonStr);
    if (!reading.wellFormed) {
        log().line("qiv:parse json error ", DescribeDocument(jsonStr));
        return std::nullopt;
    }
    if (!reading.config) {
        log().line("qiv:config rejected: ", reading.rejection);
        return std::nullopt;
    }
    if (!reading.config->isSuccess) {
        log().line("qiv:get config but isSuccess is false");
        return reading.config;
    }
    log().line("qiv:get api correct and parse finish ", describe(*reading.config));
    return reading.config;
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
