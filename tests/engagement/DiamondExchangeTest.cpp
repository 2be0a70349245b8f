// The diamond exchange: both offers' stages counted from diamonds won, their redeem through the account form and
// the reward server, and a window that runs out starting its offer over.
#include <unistd.h>

#include <filesystem>

#include "RewardServerProcess.h"
#include "cashout/CashOutInstance.h"
#include "engine/prefs/PreferenceStore.h"
#include "reward/sdk/QivApi.h"
#include "reward/sdk/QivSdk.h"
#include "tests/engagement/EngagementFixture.h"

namespace engagementtest {
namespace {

using Voltrel::CashOut::CashOutInstance;
constexpr const char* kPanel = "//CashOutDiamondView";
constexpr const char* kForm = "//DiamondCashView";
constexpr int kDay = 86400;

class DiamondExchange : public EngagementTest {
protected:
    explicit DiamondExchange(const std::string& config = featureConfig(), std::vector<std::string> serverArgs = {},
                             double postTimeout = 15)
        : EngagementTest(config, std::move(serverArgs), postTimeout) {}
    nlohmann::json offer(int i) { return run("features")["diamonds"][static_cast<size_t>(i)]; }
    std::string redeem(int i) { return "//CashOutDiamondView/_all/Offer" + std::to_string(i) + "/_redeemBtn" + std::to_string(i); }
    void win(int diamonds) { CashOutInstance::Instance().AddDamondCount(diamonds); }
    void openPanel() {
        tap("//CashOutDiamondBtn");
        frames(1);
        ASSERT_TRUE(active(kPanel));
    }
    // Enters the account details and saves; the reward server's answer comes back over loopback.
    void fillAndSave(int i) {
        run(std::string("type ") + kForm + "/_all/_accountEMail1 player@example.com");
        run(std::string("type ") + kForm + "/_all/_accountEMail2 player-account");
        tap(std::string(kForm) + "/_all/_redeemBtn");
        waitFor([&] { return offer(i)["stage"] == 3; });
    }
};

TEST_F(DiamondExchange, BothOffersReachTheirStagesWithinTheirWindowsAndAreRedeemedOnceTheServerAccepts) {
    EXPECT_EQ(offer(0)["target"], 30);
    EXPECT_EQ(offer(1)["target"], 5);
    // A victory pays its diamonds on the level-end panel; each counts for both offers.
    const int wallet = engine.prefs().getInt("MoneyCount");
    winLevel();
    const int won = engine.prefs().getInt("MoneyCount") - wallet;
    ASSERT_GT(won, 30);
    EXPECT_EQ(offer(0)["count"], won);
    win(45 - won);
    EXPECT_EQ(offer(0)["stage"], 1);
    EXPECT_EQ(offer(0)["count"], 45);  // the count carries into the second stage
    EXPECT_EQ(offer(0)["target"], 200);
    openPanel();
    EXPECT_EQ(text("//CashOutDiamondView/_all/Offer0/_targetText0"), "45/200");
    tap(redeem(0));
    EXPECT_FALSE(active(kForm));  // "Have not reach the goal yet."

    win(155);
    EXPECT_EQ(offer(0)["stage"], 2);
    EXPECT_EQ(offer(1)["stage"], 2);
    run("clock advance " + std::to_string(2 * kDay));  // a redeemable offer keeps its button past its window
    advance(1.1);
    EXPECT_EQ(offer(0)["stage"], 2);

    tap(redeem(0));
    ASSERT_TRUE(active(kForm));
    EXPECT_EQ(run("cashout")["formCount"], 1);
    EXPECT_EQ(offer(0)["stage"], 2);  // nothing closes before the server answers
    fillAndSave(0);
    EXPECT_EQ(offer(0)["stage"], 3);
    EXPECT_FALSE(run("find " + redeem(0))["interactable"].get<bool>());
    EXPECT_EQ(offer(1)["stage"], 2);

    tap(redeem(1));
    fillAndSave(1);
    EXPECT_EQ(offer(1)["stage"], 3);
    win(10);  // redeemed offers count no more
    EXPECT_EQ(offer(1)["count"], 200);
}

// The server's ledger in a file, and every accepted answer held back past the module's 1 s wait.
class HeldDiamondRedeem : public DiamondExchange {
protected:
    HeldDiamondRedeem() : DiamondExchange(featureConfig(), {"--db", db, "--hold-submit", "2500"}, 1.0) {}
    ~HeldDiamondRedeem() override { std::filesystem::remove(db); }
    inline static const std::string db =
        (std::filesystem::temp_directory_path() / ("diamond_ledger_" + std::to_string(::getpid()) + ".db")).string();
};

TEST_F(HeldDiamondRedeem, AnOfferWhoseAnswerIsLostIsRedeemedOnceAndARefundMakesItRedeemableAgain) {
    QivNS::QivApi::AddCashWithType(QivNS::CoinRuleType::Fixed, "Diamond", 5);
    engine.prefs().setInt("CashOutDiamondState0", 2);
    openPanel();
    tap(redeem(0));
    ASSERT_TRUE(active(kForm));
    fillAndSave(0);  // the answer is lost; the settle path finds the request accepted
    EXPECT_EQ(offer(0)["stage"], 3);
    EXPECT_DOUBLE_EQ(run("cash Diamond")["balance"].get<double>(), 4);
    const auto requests = QivNS::QivApi::GetRedeemRequests();
    ASSERT_EQ(requests.size(), 1u);

    std::string errors;
    ASSERT_EQ(testing_support::RewardServerProcess::SetState(db, requests[0].reviewId, "rejected", errors), 0) << errors;
    QivNS::QivSdk::instance->settlement().Settle();  // as the next start would
    ASSERT_TRUE(waitFor([&] { return offer(0)["stage"] == 2; }));
    EXPECT_DOUBLE_EQ(run("cash Diamond")["balance"].get<double>(), 5);
    EXPECT_TRUE(run("find " + redeem(0))["interactable"].get<bool>());
    EXPECT_EQ(offer(1)["stage"], 0);
}

TEST_F(DiamondExchange, AWindowThatRunsOutStartsItsOfferOverAndAClockSetBackGrantsNothing) {
    win(150);
    EXPECT_EQ(offer(0)["count"], 150);
    run("clock advance " + std::to_string(-3 * kDay));
    advance(1.1);
    EXPECT_EQ(offer(0)["count"], 150);  // the window end still lies ahead: nothing is reset or granted
    run("clock advance " + std::to_string(4 * kDay + 60));
    advance(1.1);
    EXPECT_EQ(offer(0)["stage"], 0);
    EXPECT_EQ(offer(0)["count"], 0);
    EXPECT_EQ(offer(0)["target"], 30);
    EXPECT_EQ(offer(1)["count"], 150);  // the week's window is still open
}

}  // namespace
}  // namespace engagementtest
