// The engagement fixture's configuration and panel helpers.
#include "tests/engagement/EngagementFixture.h"

#include "ads/CAd.h"
#include "cashout/TimestampNetwork.h"

namespace engagementtest {

namespace {

using json = nlohmann::json;

json rule(const std::string& event, const char* pick = "direct", const char* rate = "100") {
    return {{"name", "event_with_rate"}, {"pick_condition", pick}, {"param", rate}, {"event", event},
            {"coin_rule_name", "rand_coin"}};
}

// Offered, then refused for ten minutes.
json coolDown(const std::string& event) {
    return {{"name", "event_with_cooldown"}, {"pick_condition", "direct"}, {"param", "600"}, {"event", event},
            {"coin_rule_name", "rand_coin"}};
}

json currency(const char* name, const char* band, json items, json rules) {
    return {{"currency", name},
            {"is_float", "1"},
            {"item_configs", std::move(items)},
            {"cash_rule", {{"name", "cost_total"}, {"params", {band}}}},
            {"pop_rules", std::move(rules)}};
}

}  // namespace

std::string engagementConfig() {
    json paypal = json::array({rule("SignPP"), rule("MergePP"), rule("Puzzle1", "direct", "0")});
    for (int i = 1; i <= 5; ++i) paypal.push_back(rule("TaskPP" + std::to_string(i)));
    for (int i = 2; i <= 3; ++i) paypal.push_back(rule("Puzzle" + std::to_string(i)));
    paypal.push_back(coolDown("Puzzle4"));
    paypal.push_back(coolDown("BoxPP"));
    const json amazon = json::array({rule("OnlineAM"), rule("MergeAM")});
    json phone = json::array({rule("PuzzleiP1", "ad"), rule("PuzzleiP2", "double"), rule("PuzzleiP3"),
                              rule("PuzzleiP4", "nopop"), rule("iPhone12Rv")});
    for (int i = 1; i <= 7; ++i) phone.push_back(rule("iP" + std::to_string(i)));
    for (int i = 1; i <= 5; ++i) phone.push_back(rule("TaskiP" + std::to_string(i)));
    const json prize = {{{"item_name", "iPhone12"},
                         {"value", "3"},
                         {"item_conditions", {{{"name", "show_ad_number"}, {"param", "2"}, {"op", ">="}}}}}};
    const json currencies = {currency("PayPal", "0,0.5,0.5", json::array(), paypal),
                             currency("Amazon", "0,0.25,0.25", json::array(), amazon),
                             currency("iPhone12", "0,1,1", prize, phone)};
    return json{{"isSuccess", true}, {"data", {{"returnType", "pass"}, {"mulit_currency", currencies}}}}.dump();
}

namespace {

std::vector<std::string> fixedTime(std::vector<std::string> args) {
    args.insert(args.begin(), {"--fixed-time", "1773478800000"});  // 2026-03-14 09:00:00
    return args;
}

}  // namespace

EngagementTest::EngagementTest(int scene, std::vector<std::string> serverArgs, double postTimeout)
    : CashOutTest(engagementConfig(), scene, fixedTime(std::move(serverArgs)), postTimeout) {
    EXPECT_TRUE(waitFor([] { return Voltrel::CashOutGame::TimestampNetwork::instance().hasServerTime(); }));
}

void EngagementTest::collect(const std::string& card) {
    tap("//ReceiveView/" + card + "/_redeemBtn" + std::string(card == "_payPalReceive" ? "0" : "1"));
    advance(3);
}

void EngagementTest::openPhone() {
    tap("//_iphoneBtn");
    advance(0.5);
}

void EngagementTest::closePhone() {
    tap("//Iphone12Panel/Box/Content/backBtn");
    advance(0.1);
}

void EngagementTest::watchVideo() {
    run("ads next reward");
    Voltrel::Ad::CAd::Ad().ShowRewardAd("Test", "Video", [] {}, [] {}, [] {});
    advance(1);
}

}  // namespace engagementtest
