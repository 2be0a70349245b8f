// A tier's redeem follows what the reference server decided on it: a lost answer waits and is asked for again,
// refunds return the tier to idle with one message, an expired phase withdraws its request, and the BTC exchange
// credits its bitcoin only for an accepted PayPal request. Balance, tier state and the server's ledger together.
#include <algorithm>

#include "cashout/PreferenceKey.h"
#include "cashout/redeem/RedeemRequests.h"
#include "cashout/redeem/RedeemTexts.h"
#include "cashout/redeem/TierState.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "reward/sdk/QivApi.h"
#include "reward/sdk/QivSdk.h"
#include "tests/cashout/WalletFixture.h"

namespace cashouttest {
namespace {

using Voltrel::CashOut::PreferenceKey;
using Voltrel::CashOut::RedeemRequests;
namespace RedeemTexts = Voltrel::CashOut::RedeemTexts;

// The module waits 1 s for an answer the server holds back 2.5 s: every accepted answer is lost.
class LostAnswers : public WalletTest {
protected:
    LostAnswers() : WalletTest(walletConfig(), {"--hold-submit", "2500"}, 1.0) {}
};

class Lifecycle : public WalletTest {};

std::string storedText(const std::string& key) {
    auto& prefs = engine::Engine::current().prefs();
    return prefs.hasKey(key) ? prefs.getString(key) : std::string("<absent>");
}

struct TierProbe {
    std::string c;
    int i;
    std::string stamp() { return storedText(PreferenceKey::CountDownTimeleft(c, i)); }
    std::string request() {
        const std::string key = PreferenceKey::CashOut(c, i);
        auto& prefs = engine::Engine::current().prefs();
        return prefs.hasKey(key) ? std::to_string(prefs.getInt(key)) : "<absent>";
    }
    std::string requestId() { return storedText(PreferenceKey::RequestId(c, i)); }
    std::string reviewId() {
        const auto request = QivNS::QivApi::GetRedeemRequest(requestId());
        return request ? request->reviewId : "";
    }
};

// The settle the next start would make.
void settleNow() { QivNS::QivSdk::instance->settlement().Settle(); }

TEST_F(LostAnswers, ALostAnswerWaitsThenPhaseOneRunsFromTheTapAndATapMeanwhileSendsNothing) {
    grant("PayPal", 10);
    storeDetails("PayPal");
    openPage("PayPal");
    TierProbe tier{"PayPal", 0};
    run("tap " + content("PayPal") + "/0");
    const std::string tapped = tier.stamp();
    ASSERT_EQ(tapped.size(), 19u);
    ASSERT_NE(tier.requestId(), "<absent>");
    // The answer is lost; the module asks the server what became of the request and finds it accepted.
    ASSERT_TRUE(waitFor([&] { return tier.request() == "2"; }));
    EXPECT_EQ(tier.stamp(), tapped) << "phase one counts from the original tap";
    EXPECT_DOUBLE_EQ(cash("PayPal"), 9);
    EXPECT_EQ(serverStates(), std::vector<std::string>{"pending"});
    EXPECT_EQ(tips(RedeemTexts::kRequestFailed), 0);

    // Tapped again: the tier holds its accepted request, nothing more goes out or is deducted.
    tap(condition("PayPal") + "/Box/_closeBtn");
    advance(0.4);
    run("tap " + content("PayPal") + "/0");
    ASSERT_TRUE(quiet());
    EXPECT_EQ(serverStates(), std::vector<std::string>{"pending"});
    EXPECT_DOUBLE_EQ(cash("PayPal"), 9);
}

TEST_F(LostAnswers, AnExchangeWhoseAnswerIsLostCreditsItsBitcoinOnceAndARejectionTakesItBack) {
    grant("PayPal", 10);
    openPage("BTC");
    const std::string button = content("BTC") + "/RedeemBTCBtn/_redeemBtn";
    // Without PayPal details the PayPal form opens and nothing is sent.
    tap(button);
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(active(page("BTC") + "/ExchangeCashView"));
    EXPECT_EQ(serverRequests(), 0u);
    run("type " + page("BTC") + "/ExchangeCashView/_all/_accountEMail1 player@example.com");
    run("type " + page("BTC") + "/ExchangeCashView/_all/_accountEMail2 player-account");
    tap(page("BTC") + "/ExchangeCashView/_all/_redeemBtn");
    ASSERT_TRUE(quiet());
    EXPECT_FALSE(active(page("BTC") + "/ExchangeCashView"));
    EXPECT_EQ(stored(PreferenceKey::EMail("PayPal")), "player@example.com");
    EXPECT_EQ(serverRequests(), 0u) << "saving the details sends nothing";

    tap(button);
    ASSERT_TRUE(settled());
    EXPECT_NEAR(cash("BTC"), 0.001, 1e-12);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 6);
    EXPECT_EQ(serverStates(), std::vector<std::string>{"pending"});
    settleNow();  // a later settle credits nothing more
    ASSERT_TRUE(quiet());
    EXPECT_NEAR(cash("BTC"), 0.001, 1e-12);

    const auto requests = QivNS::QivApi::GetRedeemRequests();
    ASSERT_EQ(requests.size(), 1u);
    setServerState(requests[0].reviewId, "rejected");
    settleNow();
    ASSERT_TRUE(quiet());
    EXPECT_NEAR(cash("BTC"), 0, 1e-12);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 10);
}

TEST_F(Lifecycle, ARefundReturnsItsTierToIdleWithOneMessageAndAWithdrawnRequestShowsNone) {
    grant("PayPal", 10);
    storeDetails("PayPal");
    openPage("PayPal");
    TierProbe redeemed{"PayPal", 1};  // no videos needed: redeemed once accepted
    run("tap " + content("PayPal") + "/1");
    ASSERT_TRUE(settled());
    ASSERT_EQ(redeemed.stamp(), "1");
    ASSERT_EQ(redeemed.request(), "1");
    EXPECT_DOUBLE_EQ(cash("PayPal"), 8);

    setServerState(redeemed.reviewId(), "rejected");
    settleNow();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(redeemed.stamp(), "<absent>");
    EXPECT_EQ(redeemed.request(), "<absent>");
    EXPECT_EQ(redeemed.requestId(), "<absent>");
    EXPECT_DOUBLE_EQ(cash("PayPal"), 10);
    EXPECT_EQ(tips(RedeemTexts::kDeclined), 1);
    advance(3);
    settleNow();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(tips(RedeemTexts::kDeclined), 0) << "told once";
    EXPECT_DOUBLE_EQ(cash("PayPal"), 10);
    EXPECT_EQ(listed("PayPal")[1], "1") << "listed again as a fresh tier";

    // Phase one of tier 0 runs out: its request is withdrawn, given back without a message, and the next tap
    // files a new one.
    TierProbe expiring{"PayPal", 0};
    openPage("PayPal");
    run("tap " + content("PayPal") + "/0");
    ASSERT_TRUE(settled());
    ASSERT_EQ(expiring.request(), "2");
    EXPECT_DOUBLE_EQ(cash("PayPal"), 9);
    run("clock advance 43201");
    frames(2);
    EXPECT_EQ(expiring.stamp(), "<absent>");
    ASSERT_TRUE(waitFor([&] { return cash("PayPal") == 10; }));
    ASSERT_TRUE(quiet());
    std::vector<std::string> decided = serverStates();
    std::sort(decided.begin(), decided.end());
    EXPECT_EQ(decided, (std::vector<std::string>{"rejected", "withdrawn"}));
    EXPECT_EQ(tips(RedeemTexts::kDeclined), 0);
    tap(condition("PayPal") + "/Box/_closeBtn");
    advance(3);
    run("tap " + content("PayPal") + "/0");
    ASSERT_TRUE(settled());
    std::vector<std::string> states = serverStates();  // created within the same second: in no fixed order
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<std::string>{"pending", "rejected", "withdrawn"}));
    EXPECT_DOUBLE_EQ(cash("PayPal"), 9);
    EXPECT_EQ(expiring.request(), "2");
}

TEST_F(Lifecycle, APhaseThatRunsOutWithNoPageOpenWithdrawsItsRequestAtOnce) {
    grant("PayPal", 10);
    storeDetails("PayPal");
    openPage("PayPal");
    TierProbe tier{"PayPal", 0};
    run("tap " + content("PayPal") + "/0");
    ASSERT_TRUE(settled());
    ASSERT_EQ(tier.request(), "2");
    tap(condition("PayPal") + "/Box/_closeBtn");
    advance(0.4);
    engine.find(page("PayPal"))->setActive(false);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 9);

    run("clock advance 43201");
    advance(RedeemRequests::kDeadlineCheckSeconds + 1);
    EXPECT_EQ(tier.stamp(), "<absent>");
    EXPECT_EQ(tier.request(), "<absent>");
    ASSERT_TRUE(waitFor([&] { return cash("PayPal") == 10; }));
    EXPECT_EQ(serverStates(), std::vector<std::string>{"withdrawn"});
    EXPECT_EQ(tips(RedeemTexts::kDeclined), 0);
}

}  // namespace
}  // namespace cashouttest
