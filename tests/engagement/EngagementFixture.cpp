// The engagement fixture's configurations and its helpers, each done as a player does it.
#include "tests/engagement/EngagementFixture.h"

#include "ads/CAd.h"
#include "board/GameMode.h"
#include "cashout/TimestampNetwork.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/storage/LocalDataModel.h"

namespace engagementtest {

namespace {

using json = nlohmann::json;
using cashouttest::currency;
using cashouttest::rule;

// Offered, then refused for ten minutes.
json coolDown(const std::string& event) {
    // The param is the rest time in seconds: after one offer the same event is refused for 600 s,
    // which is what GiftBoxTest meets when it opens a second "BoxPP" box.
    return {{"name", "event_with_cooldown"}, {"pick_condition", "direct"}, {"param", "600"}, {"event", event},
            {"coin_rule_name", "rand_coin"}};
}

json direct(const std::string& event) { return rule(event.c_str(), "direct"); }

// Both configurations end here, so they share one envelope: a successful answer whose data holds
// the currency list, dumped to text because the base fixture is handed its configuration as a
// string.
std::string document(const json& currencies) {
    return json{{"isSuccess", true}, {"data", {{"returnType", "pass"}, {"mulit_currency", currencies}}}}.dump();
}

// Works on its own copy of the arguments. The clock option goes in front, and a test's own
// options, such as "--db" with its path, keep their order behind it.
std::vector<std::string> fixedTime(std::vector<std::string> args) {
    args.insert(args.begin(), {"--fixed-time", "1773478800000"});  // 2026-03-14 09:00:00
    return args;
}

}  // namespace

std::string engagementConfig() {
    json paypal = json::array({direct("SignPP"), direct("MergePP"), rule("Puzzle1", "direct", "0")});
    for (int i = 1; i <= 5; ++i) paypal.push_back(direct("TaskPP" + std::to_string(i)));
    for (int i = 2; i <= 3; ++i) paypal.push_back(direct("Puzzle" + std::to_string(i)));
    paypal.push_back(coolDown("Puzzle4"));
    paypal.push_back(coolDown("BoxPP"));
    const json amazon = json::array({direct("OnlineAM"), direct("MergeAM")});
    json phone = json::array({rule("PuzzleiP1", "ad"), rule("PuzzleiP2", "double"), direct("PuzzleiP3"),
                              rule("PuzzleiP4", "nopop"), direct("iPhone12Rv")});
    for (int i = 1; i <= 7; ++i) phone.push_back(direct("iP" + std::to_string(i)));
    for (int i = 1; i <= 5; ++i) phone.push_back(direct("TaskiP" + std::to_string(i)));
    // PhonePrizeTest depends on both numbers: it owns 3 pieces when it orders, is left with the 1
    // the order itself pays, and sees the delivery on the second video.
    const json prize = {{{"item_name", "iPhone12"},
                         {"value", "3"},
                         {"item_conditions", {{{"name", "show_ad_number"}, {"param", "2"}, {"op", ">="}}}}}};
    return document({currency("PayPal", "0,0.5,0.5", json::array(), paypal),
                     currency("Amazon", "0,0.25,0.25", json::array(), amazon),
                     currency("iPhone12", "0,1,1", prize, phone)});
}

std::string featureConfig(bool chests) {
    // The listed elements are objects, not key and value pairs, so the braces build a JSON array
    // and the chest rules can be appended to it.
    json paypalRules{direct("GiftPP"), direct("BoxPP")};
    json amazonRules{direct("GiftAM"), direct("BoxAM"), direct("FixRainBT"), direct("RainBT")};
    if (chests)
        for (const char* n : {"1", "2"}) {
            paypalRules.push_back(direct(std::string("ChestPP") + n));
            amazonRules.push_back(direct(std::string("ChestAM") + n));
        }
    const auto offer = [](const char* name, const char* target) {
        return json{{"item_name", name},
                    {"value", "1"},
                    {"item_conditions", {{{"name", "show_ad_number"}, {"param", target}, {"op", ">="}}}}};
    };
    // The order of the two diamond offers matters: tests address them by index, 0 for the target
    // of 30 and 1 for the target of 5. Diamond has no event rules, so its list is empty.
    return document({currency("PayPal", "0,0.5,0.5", json::array(), paypalRules),
                     currency("Amazon", "0,0.25,0.25", json::array(), amazonRules),
                     currency("BTC", "0,0.00002,0.00002", json::array(), {direct("GiftBTC"), direct("FixBTC3")}),
                     currency("Diamond", "0,1,1", {offer("Day prize", "30"), offer("Week prize", "5")},
                              json::array())});
}

EngagementTest::EngagementTest(const std::string& config, std::vector<std::string> serverArgs, double postTimeout)
    : CashOutTest(config, 1, fixedTime(std::move(serverArgs)), postTimeout) {
    // A constructor cannot use ASSERT, so a clock that never arrives is recorded as a failure and
    // the set-up goes on.
    EXPECT_TRUE(waitFor([] { return Voltrel::CashOutGame::TimestampNetwork::instance().hasServerTime(); }));
    advance(0.2);
}

// Looks up the card by the currency the dialog reports, so the caller need not know which one was
// offered. "BTC", for example, taps //ReceiveView/_btcReceive/_redeemBtn4. The buttons are not
// numbered in sequence, hence the table.
void EngagementTest::collect() {
    struct Card {
        const char* currency;
        const char* path;
    };
    static constexpr Card kCards[] = {{"PayPal", "_payPalReceive/_redeemBtn0"},
                                      {"Amazon", "_AmazonReceive/_redeemBtn1"},
                                      {"BTC", "_btcReceive/_redeemBtn4"}};
    const std::string shown = run("cashout")["receive"]["currency"].get<std::string>();
    for (const Card& card : kCards)
        if (shown == card.currency) {
            tap(std::string("//ReceiveView/") + card.path);
            advance(3);
            return;
        }
    // Reached only when no card matched. Nothing was tapped and the failure is not fatal, so the
    // test runs on with the offer uncollected.
    ADD_FAILURE() << "no card collects " << shown;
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
    // The outcome has to be queued before the video is requested. The callbacks are empty because
    // the tests look at what the game counts by itself, such as the videos towards the phone's
    // delivery.
    run("ads next reward");
    Voltrel::Ad::CAd::Ad().ShowRewardAd("Test", "Video", [] {}, [] {}, [] {});
    advance(1);
}

// Prepares a nearly finished board in the preferences, loads the game scene on it and plays the
// last move. Everything must be stored before loadScene, since the scene starts from the saved
// state.
void EngagementTest::winLevel() {
    auto& prefs = engine.prefs();
    const board::GameMode mode = board::GameMode::of(true);
    prefs.setInt("SwitchScenes", 2);
    prefs.setInt("Noviclevel", 6);
    prefs.setInt("Continue", 1);
    prefs.setInt("FirstMoneyCount", 1);
    // Clears what an earlier win in this mode left behind, so the helper can be called again in
    // one test.
    prefs.deleteKey(mode.wonKey);
    prefs.deleteKey(mode.boardScoreKey);
    // Only two neighbouring cells of the 10 by 10 grid hold a tile, both of kind 0, so the single
    // tap on tile 0 0 clears the board.
    std::vector<std::vector<int>> grid(10, std::vector<int>(10, -1));
    grid[0][0] = grid[0][1] = 0;
    ToolUtil::LocalDataModel::SetLocalDataByKey(mode.slot, grid, prefs);
    engine.loadScene(1);
    advance(1.6);
    run("tile 0 0");
    advance(2.5);
    // Checks that the tap landed on the button itself, not just that it was sent. ASSERT leaves
    // this helper only; the calling test carries on after a failure.
    ASSERT_EQ(run("tap Canvas/VictoryPanel/Pause/NextSceneButton")["hit"], "NextSceneButton");
    frames(2);
}

}  // namespace engagementtest
