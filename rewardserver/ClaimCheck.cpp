// Reads the counters from the achievement values the game sent with the request.
#include "rewardserver/ClaimCheck.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "reward/store/QivNumberText.h"

namespace rewardserver {
namespace {

// Bounds what a device can have earned of one currency and flags a claim above that bound. Of
// reads the two counters from the achievement JSON, takes the largest award from the configuration
// and multiplies them. Unreadable input counts as zero throughout, which lowers the ceiling and so
// flags more claims, not fewer.
long long counter(const nlohmann::json& achievement, const char* key) {
    const auto it = achievement.find(key);
    if (it == achievement.end()) return 0;
    if (it->is_number_integer()) return std::max<long long>(0, it->get<long long>());
    if (!it->is_string()) return 0;
    return std::max(0, QivNS::ParseInteger(it->get<std::string>()).value_or(0));
}

double largestBandMaximum(const QivNS::CashRule& rule) {
    double largest = 0;
    for (const std::string& band : rule.rules) {
        // The maximum is whatever follows the last comma: "0,10,0.5" gives 0.5.
        const size_t last = band.rfind(',');
        if (last == std::string::npos) continue;
        largest = std::max(largest, QivNS::ParseDecimal(band.substr(last + 1)).value_or(0));
    }
    return largest;
}

}  // namespace

ClaimCheck::Counters ClaimCheck::CountersOf(const std::string& achievement) {
    const nlohmann::json values = nlohmann::json::parse(achievement, nullptr, false);
    if (!values.is_object()) return {};
    return {counter(values, "QIV_active_day"), counter(values, "QIV_show_ad_number")};
}

double ClaimCheck::LargestAward(const QivNS::QivConfig& config, const std::string& currency,
                                const std::string& eventName) {
    double largest = 0;
    if (const auto* configured = config.Find(currency)) {
        const double band = largestBandMaximum(configured->cashRule);
        for (const auto& rule : configured->popRules) {
            if (!eventName.empty() && rule.eventName != eventName) continue;
            double award =
                rule.coinRuleName == "fixed_coin" ? QivNS::ParseDecimal(rule.coinNum).value_or(0) : band;
            // Doubling comes before the comparison, so a doubled fixed coin of 5 counts as 10 and
            // beats a band maximum of 8.
            if (rule.pickCondition == QivNS::PickCondition::doubleRule) award *= 2;
            largest = std::max(largest, award);
        }
    }
    return largest;
}

ClaimCheck ClaimCheck::Of(const QivNS::QivConfig& config, const std::string& currency, double claimed,
                          const std::string& achievement, long long awardsPerDay) {
    ClaimCheck check;
    const Counters counters = CountersOf(achievement);
    check.activeDays = counters.activeDays;
    check.videos = counters.videos;
    check.largestAward = LargestAward(config, currency);
    // With a largest award of 0.5, 20 videos, 10 active days and 50 awards a day: 0.5 × (20 + 500)
    // = 260. An unknown currency has a ceiling of 0.
    check.ceiling = check.largestAward * static_cast<double>(check.videos + awardsPerDay * check.activeDays);
    // The margin absorbs floating-point rounding, so a claim exactly at the ceiling is not
    // flagged.
    check.flagged = claimed > check.ceiling + 1e-9;
    return check;
}

}  // namespace rewardserver
