// The pending list is one JSON text, so adding or taking a credit is a single write that commits with the frame.
#include "reward/store/QivPendingCredits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace QivNS {

std::vector<QivPendingCredits::Credit> QivPendingCredits::All() const {
    std::vector<Credit> credits;
    const std::string text = _store.GetString(PENDING_CREDITS, "");
    if (text.empty()) return credits;
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        _log.line("unreadable pending credits, ignored: ", text.substr(0, 80));
        return credits;
    }
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer() ||
            !entry.contains("currency") || !entry["currency"].is_string() || !entry.contains("value") ||
            !entry["value"].is_number() || !std::isfinite(entry["value"].get<double>()))
            continue;
        const bool rand = entry.value("rand", false);
        credits.push_back({entry["id"].get<std::int64_t>(), entry["currency"].get<std::string>(),
                           rand ? CoinRuleType::Rand : CoinRuleType::Fixed, entry["value"].get<double>()});
    }
    return credits;
}

void QivPendingCredits::store(const std::vector<Credit>& credits) {
    nlohmann::json list = nlohmann::json::array();
    for (const Credit& credit : credits)
        list.push_back({{"id", credit.id},
                        {"currency", credit.currency},
                        {"rand", credit.coinRuleType == CoinRuleType::Rand},
                        {"value", credit.value}});
    _store.SetString(PENDING_CREDITS, credits.empty() ? std::string() : list.dump());
}

std::int64_t QivPendingCredits::Add(std::string_view currency, CoinRuleType coinRuleType, double value) {
    std::vector<Credit> credits = All();
    std::int64_t id = 1;
    for (const Credit& credit : credits) id = std::max(id, credit.id + 1);
    // Only a random credit counts towards the random part once paid, as AddCashWithType does.
    credits.push_back({id, std::string(currency), coinRuleType == CoinRuleType::Rand ? CoinRuleType::Rand : CoinRuleType::Fixed, value});
    store(credits);
    _log.line("pending ", id, ": ", currency, " ", value);
    return id;
}

std::vector<QivPendingCredits::Credit> QivPendingCredits::Take(std::int64_t id) {
    std::vector<Credit> credits = All();
    const auto at = std::find_if(credits.begin(), credits.end(), [id](const Credit& credit) { return credit.id == id; });
    if (at == credits.end()) return {};
    std::vector<Credit> taken{*at};
    credits.erase(at);
    store(credits);
    return taken;
}

std::vector<QivPendingCredits::Credit> QivPendingCredits::TakeAll() {
    std::vector<Credit> credits = All();
    if (!credits.empty()) store({});
    return credits;
}

double QivPendingCredits::Sum(std::string_view currency, bool randOnly) const {
    double sum = 0;
    for (const Credit& credit : All())
        if (credit.currency == currency && (!randOnly || credit.coinRuleType == CoinRuleType::Rand)) sum += credit.value;
    return sum;
}

}  // namespace QivNS
