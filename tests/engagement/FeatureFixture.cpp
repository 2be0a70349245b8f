// The engagement configuration and the receive dialog's collect as a player does it.
#include "tests/engagement/FeatureFixture.h"

#include "board/GameMode.h"
#include "cashout/TimestampNetwork.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/storage/LocalDataModel.h"

namespace featuretest {

using cashouttest::currency;
using cashouttest::rule;

// Builds the whole server answer as text. With `chests` true the loop adds ChestPP1 and ChestPP2
// to PayPal and ChestAM1 and ChestAM2 to Amazon; without them the other events stay the same.
std::string featureConfig(bool chests) {
    nlohmann::json paypalRules{rule("GiftPP", "direct"), rule("BoxPP", "direct")};
    nlohmann::json amazonRules{rule("GiftAM", "direct"), rule("BoxAM", "direct"), rule("FixRainBT", "direct"),
                               rule("RainBT", "direct")};
    if (chests)
        for (const char* n : {"1", "2"}) {
            // The joined name is a temporary that lives until the end of this statement, long
            // enough for rule() to read it through c_str().
            paypalRules.push_back(rule((std::string("ChestPP") + n).c_str(), "direct"));
            amazonRules.push_back(rule((std::string("ChestAM") + n).c_str(), "direct"));
        }
    const nlohmann::json paypal = currency("PayPal", "0,0.5,0.5", nlohmann::json::array(), paypalRules);
    const nlohmann::json amazon = currency("Amazon", "0,0.25,0.25", nlohmann::json::array(), amazonRules);
    const nlohmann::json btc = currency("BTC", "0,0.00002,0.00002", nlohmann::json::array(),
                                        {rule("GiftBTC", "direct"), rule("FixBTC3", "direct")});
    const auto offer = [](const char* name, const char* target) {
        return nlohmann::json{{"item_name", name},
                              {"value", "1"},
                              {"item_conditions", {{{"name", "show_ad_number"}, {"param", target}, {"op", ">="}}}}};
    };
    // The offers keep this order, 30 first and 5 second, and the currency gets an empty rule list
    // because no event is set to pay it.
    const nlohmann::json diamond =
        currency("Diamond", "0,1,1", {offer("Day prize", "30"), offer("Week prize", "5")}, nlohmann::json::array());
    return nlohmann::json{{"isSuccess", true},
                          {"data", {{"returnType", "pass"}, {"mulit_currency", {paypal, amazon, btc, diamond}}}}}
        .dump();
}

FeatureTest::FeatureTest(const std::string& config, std::vector<std::string> serverArgs, double postTimeout)
    : CashOutTest(config, 1, std::move(serverArgs), postTimeout) {
    // Any reading of 1 or below counts as no network time yet. The further 0.2 s lets the features
    // set themselves up once the time is there.
    EXPECT_TRUE(waitFor([] { return Voltrel::CashOutGame::TimestampNetwork::instance().getTimestampNetwork() > 1; }));
    advance(0.2);
}

void FeatureTest::collect() {
    const std::string currency = run("cashout")["receive"]["currency"].get<std::string>();
    // Anything that is neither PayPal nor Amazon falls through to the BTC card and button 4, so a
    // new currency needs its own case here and in the line below.
    const char* card = currency == "PayPal" ? "_payPalReceive" : currency == "Amazon" ? "_AmazonReceive" : "_btcReceive";
    const int button = currency == "PayPal" ? 0 : currency == "Amazon" ? 1 : 4;
    tap("//ReceiveView/" + std::string(card) + "/_redeemBtn" + std::to_string(button));
    advance(3);
}

// Saves a board one move from its end, reloads the scene so that it is picked up, then clears it
// and leaves through the victory panel.
void FeatureTest::winLevel() {
    auto& prefs = engine.prefs();
    const board::GameMode mode = board::GameMode::of(true);
    prefs.setInt("SwitchScenes", 2);
    prefs.setInt("Noviclevel", 6);
    prefs.setInt("Continue", 1);
    prefs.setInt("FirstMoneyCount", 1);
    prefs.deleteKey(mode.wonKey);
    prefs.deleteKey(mode.boardScoreKey);
    std::vector<std::vector<int>> grid(10, std::vector<int>(10, -1));
    // The two equal tiles lie side by side, and -1 leaves the other 98 cells without one.
    grid[0][0] = grid[0][1] = 0;
    ToolUtil::LocalDataModel::SetLocalDataByKey(mode.slot, grid, prefs);
    engine.loadScene(1);
    advance(1.6);
    run("tile 0 0");
    advance(2.5);
    // Fails if something else took the tap. Only this helper is left then, not the test that
    // called it.
    ASSERT_EQ(run("tap Canvas/VictoryPanel/Pause/NextSceneButton")["hit"], "NextSceneButton");
    frames(2);
}

}  // namespace featuretest
