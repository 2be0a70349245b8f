// What a replacement configuration takes from players, and the largest award a claim is checked against.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "rewardserver/ClaimCheck.h"
#include "rewardserver/ConfigHistory.h"

namespace rewardserver {
namespace {

using nlohmann::json;

// One currency with two tiers and one reward event; `edit` changes the copy before it is parsed.
QivNS::QivConfig document(const std::function<void(json&)>& edit = [](json&) {}) {
    // The edits in the cases reach into this document by position (currency 0, its tiers, its
    // first pop rule), so reordering anything here changes what they edit and the texts they
    // expect.
    json config = json::parse(R"({"isSuccess": true, "data": {"mulit_currency": [
        {"currency": "PayPal", "is_float": "1",
         "item_configs": [{"item_name": "PayPal $5", "value": "5", "item_conditions": []},
                          {"item_name": "PayPal $100", "value": "100", "item_conditions": []}],
         "pop_rules": [{"name": "event_with_rate", "pick_condition": "direct", "param": "100", "event": "pop",
                        "coin_rule_name": "rand_coin"}],
         "cash_rule": {"name": "cost_total", "params": ["0,0.5,1.5", "20,0.1,0.5"]}}]}})");
    edit(config);
    // The edited copy goes through text and Parse again, so an edit must still leave a readable
    // configuration. gtest's ASSERT macros cannot be used in a function that returns a value, so a
    // failed parse is recorded and an empty configuration is returned.
    const auto parsed = QivNS::QivConfig::Parse(config.dump());
    EXPECT_TRUE(parsed);
    return parsed.value_or(QivNS::QivConfig{});
}

// Returns a reference into the caller's document, so erasing, swapping or appending through it
// edits that document.
json& tiers(json& config) {
    return config["data"]["mulit_currency"][0]["item_configs"];
}

TEST(ConfigChanges, NamesWhatPlayersLoseOrSeeChanged) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::vector<std::string> changes;
    };
    // Tiers are compared by position: one appended at the end takes nothing from anybody, while
    // swapping two gives a change for each position. An empty list means nothing to report.
    const std::vector<Case> cases = {
        {"pacing only", [](json& c) { c["data"]["mulit_currency"][0]["pop_rules"][0]["param"] = "50"; }, {}},
        {"a tier added", [](json& c) { tiers(c).push_back(tiers(c)[1]); }, {}},
        {"the last tier dropped",
         [](json& c) { tiers(c).erase(1); },
         {"PayPal tier 1 \"PayPal $100\" (100) is dropped"}},
        {"a tier's value",
         [](json& c) { tiers(c)[0]["value"] = "6"; },
         {"PayPal tier 0 changes from \"PayPal $5\" (5) to \"PayPal $5\" (6)"}},
        {"tiers moved",
         [](json& c) { std::swap(tiers(c)[0], tiers(c)[1]); },
         {"PayPal tier 0 changes from \"PayPal $5\" (5) to \"PayPal $100\" (100)",
          "PayPal tier 1 changes from \"PayPal $100\" (100) to \"PayPal $5\" (5)"}},
        {"the currency dropped",
         [](json& c) { c["data"]["mulit_currency"] = json::array(); },
         {"currency PayPal is dropped"}},
        {"cash-out closed",
         [](json& c) {
             // The whole document is replaced, so the currency is gone as well; still only the
             // closed cash-out is reported.
             c = {{"isSuccess", false}};
         },
         {"the success flag is false: cash-out closes for every player"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfigHistory::CashOutChanges(document(), document(c.edit)), c.changes) << c.what;
}

TEST(ConfigChanges, TheLargestAwardComesFromBandsFixedCoinsAndDoubling) {
    const auto check = [](const std::function<void(json&)>& edit, double claimed, const char* achievement) {
        return ClaimCheck::Of(document(edit), "PayPal", claimed, achievement, 10);
    };
    const char* counters = R"({"QIV_active_day": "2", "QIV_show_ad_number": "5"})";
    // Band maximum 1.5: ceiling 1.5 × (5 + 10 × 2).
    EXPECT_DOUBLE_EQ(check([](json&) {}, 0, counters).ceiling, 37.5);
    // The ceiling itself is still allowed: 37.5 passes and 37.6 is flagged.
    EXPECT_FALSE(check([](json&) {}, 37.5, counters).flagged);
    EXPECT_TRUE(check([](json&) {}, 37.6, counters).flagged);
    // A fixed coin above the bands, doubled by its video.
    const auto fixedDoubled = [](json& c) {
        auto& rule = c["data"]["mulit_currency"][0]["pop_rules"][0];
        rule["coin_rule_name"] = "fixed_coin";
        rule["coin_num"] = "4";
        rule["pick_condition"] = "double";
    };
    // The fixed 4 coins doubled make 8, which replaces the band maximum of 1.5 as the largest
    // award.
    EXPECT_DOUBLE_EQ(check(fixedDoubled, 0, counters).largestAward, 8);
    // Counters missing or unreadable count as none; a currency the configuration does not pay is always
    // flagged.
    EXPECT_TRUE(check([](json&) {}, 1, R"({"QIV_active_day": "many"})").flagged);
    // The same claim of 1 with these counters lies far below PayPal's ceiling of 37.5, so the flag
    // here comes from the currency alone.
    EXPECT_TRUE(ClaimCheck::Of(document(), "Amazon", 1, counters, 10).flagged);
}

}  // namespace
}  // namespace rewardserver
