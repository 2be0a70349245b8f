// The cash-out manager and facade through the real scenes: one manager per run, one receive flow at a time,
// forms, the PayPal hint, the daily sign-in panel, the network clock and the rewarded-video hook.
#include "ads/RewardedVideoHook.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "cashout/MessageArgs.h"
#include "cashout/TimestampNetwork.h"
#include "engine/prefs/PreferenceStore.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"
#include "services/ui/Tool.h"
#include "tests/cashout/CashOutFixture.h"

namespace cashouttest {
namespace {

using Voltrel::CashOutInfo;
using namespace Voltrel::CashOut;
// Drives the cash-out manager through real scenes and checks the state it keeps between requests.
// Most tests open a receive flow, press the collect button, wait for the coins to land, and then
// read balances and callback counters. The sign-in tests fix the server's time and move the device
// clock to cross a day boundary. The last test runs without the reward module to show what the
// network clock answers before it has heard from a server.
constexpr const char* kCollect = "//ReceiveView/_payPalReceive/_redeemBtn0";

class CashOutState : public CashOutTest {};

// The fixture has already loaded a scene, so these are further loads. A second manager would
// handle the same request again and show up as more than one finish or a balance above 0.5.
TEST_F(CashOutState, OneManagerLivesAcrossScenesAndEveryRequestIsHandledOnce) {
    engine.loadScene(0);
    frames(2);
    engine.loadScene(1);
    frames(2);
    int managers = 0;
    for (auto* root : engine.roots())
        for (const auto& child : root->children()) managers += child->name() == "CashOutManager" ? 1 : 0;
    EXPECT_EQ(managers, 1);
    open("PayPal", "Direct");
    tap(kCollect);
    advance(3);
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(succeeded, 1);
}

// The dropped request runs neither callback, so a caller cannot count on hearing back. The single
// success belongs to the PayPal flow.
TEST_F(CashOutState, ASecondRequestWhileOneIsOpenIsDroppedWithoutCallbacks) {
    open("PayPal", "Direct");
    open("Amazon", "Direct");
    EXPECT_EQ(run("cashout")["receive"]["currency"], "PayPal");
    tap(kCollect);
    advance(3);
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(notPaid, 0);
    EXPECT_DOUBLE_EQ(cash("Amazon"), 0);
}

// Unlike a request dropped behind an open flow, one turned away by a form does run its not-paid
// callback.
TEST_F(CashOutState, AnOpenFormTurnsRequestsAwayUnlessTheyIgnoreIt) {
    sendMessage(CashOutInfo::CashOutFormCount, true);
    EXPECT_EQ(run("cashout")["formCount"], 1);
    open("PayPal", "Direct");
    EXPECT_EQ(notPaid, 1);
    EXPECT_FALSE(dialogOpen());
    open("PayPal", "Direct", true);
    EXPECT_TRUE(dialogOpen());
}

// The order matters: an Amazon flow must not use the hint up, opening the PayPal page hides it,
// and the stored preference keeps a second PayPal flow from showing it again.
TEST_F(CashOutState, ThePayPalHintFollowsTheFirstFinishedPayPalFlowOnly) {
    const auto hint = [this] { return run("find //NewGuide")["active"].get<bool>(); };
    open("Amazon", "Direct");
    tap("//ReceiveView/_AmazonReceive/_redeemBtn1");
    advance(3);
    EXPECT_FALSE(hint());
    open("PayPal", "Direct");
    tap(kCollect);
    advance(3);
    EXPECT_TRUE(hint());
    sendMessage(CashOutInfo::OpenPaypalView);
    EXPECT_FALSE(hint());
    open("PayPal", "Direct");
    tap(kCollect);
    advance(3);
    EXPECT_FALSE(hint());
    EXPECT_EQ(engine.prefs().getInt("CashOutNewGuide"), 1);
}

TEST_F(CashOutState, ThePaidVideoHookCountsEveryListedCounterAndTheMarquee) {
    ToolUtil::Tool::SetStringArray("CashShowADKeys", {"CashShowADKeysA", "CashShowADKeysB"});
    int marquee = 0;
    struct Counter {
        int* seen;
        // Adds up the amount carried by the message, not the number of messages, so the expected 2
        // means one per hook run.
        void on(const Voltrel::MessageEntity* entity) { *seen += messageArg(entity, 0, 0); }
    } counter{&marquee};
    Voltrel::MessageCenter::AddMsgListener(CashOutInfo::CashOutAwardMarqueeAddTarget, Voltrel::DelMessageDelivery(counter, &Counter::on));
    Voltrel::Ad::RewardedVideoHook::Run();
    Voltrel::Ad::RewardedVideoHook::Run();
    // The counter lives on this test's stack and must be unregistered before the test returns.
    Voltrel::MessageCenter::RemoveMsgListener(CashOutInfo::CashOutAwardMarqueeAddTarget, Voltrel::DelMessageDelivery(counter, &Counter::on));
    EXPECT_EQ(QivNS::QivApi::GetInt("CashShowADKeysA", 0), 2);
    EXPECT_EQ(QivNS::QivApi::GetInt("CashShowADKeysB", 0), 2);
    EXPECT_EQ(marquee, 2);
}

// 2026-01-31 23:00:00 UTC on the server.
class SignView : public CashOutTest {
protected:
    SignView() : CashOutTest(testConfig(), 1, {"--fixed-time", "1769900400000"}) {}
};

TEST_F(SignView, OpensOncePerCalendarDayOfTheNetworkClockAcrossAMonthEnd) {
    // Until the server answers, the clock reports timestamp 1, which would put the panel's day in
    // 1970.
    ASSERT_TRUE(waitFor([] { return Voltrel::CashOutGame::TimestampNetwork::instance().hasServerTime(); }));
    EXPECT_EQ(run("clock network")["timestamp"], 1769900400);
    // The manager is given this plain object as its panel, so only its active flag is needed to
    // see whether it opened.
    engine::SceneObject& panel = engine.createObject("SignPanel");
    panel.setActive(false);
    CashOutManager& manager = *CashOutManager::instance();
    manager._signView = &panel;
    // The panel is hidden before each request, so a true result can only come from this call.
    const auto opens = [&] {
        panel.setActive(false);
        manager.OpenSignView();
        return panel.activeSelf();
    };
    EXPECT_TRUE(opens());
    EXPECT_FALSE(opens());
    // An hour later it is the 1st of February on the network clock, whatever the device clock said before.
    run("clock advance 3600");
    EXPECT_EQ(run("clock network")["text"].get<std::string>().substr(0, 10), "2026-02-01");
    EXPECT_TRUE(opens());
    EXPECT_FALSE(opens());
    run("clock advance -7200");  // a device clock set back moves the network clock back too
    EXPECT_EQ(run("clock network")["text"].get<std::string>().substr(0, 10), "2026-01-31");
}

class NetworkClock : public testsupport::EngineTest {};

// No server is started here, so the timestamp stays at its placeholder 1 while the date falls back
// to the device clock.
TEST_F(NetworkClock, BeforeAnyAnswerItIsOneAndTheDeviceTime) {
    auto& clock = Voltrel::CashOutGame::TimestampNetwork::instance();
    frames(2);  // asks the module, which is not there
    EXPECT_EQ(clock.getTimestampNetwork(), 1);
    EXPECT_EQ(clock.getDataTimeNetwork(), engine.deviceClock().now());
}

}  // namespace
}  // namespace cashouttest
