// The ad facade through the running game: rewarded outcomes on the simulated network, interstitial pacing, the
// last-ad time, the paid-video hook and the review prompt's limits.
#include <gtest/gtest.h>

#include "ads/CAdTovix.h"
#include "ads/RewardedVideoHook.h"
#include "analytics/CDataEvenName.h"
#include "engine/prefs/PreferenceStore.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "services/ui/Tool.h"
#include "tests/ads/AdsSession.h"
#include "tests/support/EngineFixture.h"

namespace {

using adstest::AdsTest;
using adstest::Outcomes;
using Voltrel::Ad::CAd;
using Names = Voltrel::Analytics::CDataEvenName;

// Drives the ad facade inside a running game: text commands steer the simulated network, advance
// moves game time, and the tests then compare callbacks, analytics counts and stored values. A
// forced outcome has to be set before the request it is meant for, and a baseline count has to be
// read before the step that should raise it. The paid-video tests use a second fixture that keeps
// a journal of messages, and the review test starts a session of its own for each run.
class AdFacadeTest : public AdsTest {
protected:
    void SetUp() override { start(); }
    std::string lastAdTime() { return engine().prefs().getString("VOLTREL_AD_LAST_TIME_KEY"); }
    std::string now() { return send("clock")["now"]; }
};

// Steps to just before the expected moment, checks that nothing has been called, then steps over
// it and checks callback, event, state and toast together.
TEST_F(AdFacadeTest, EachRewardedOutcomeRunsExactlyOneCallbackAfterTheRequestHasEnded) {
    const struct {
        const char* next;  // "" plays the video to its end on game time
        // Seconds from the request to its outcome. The last 0.2 s are stepped apart, so 6.1 means
        // 5.9 s of silence and then the callback.
        double wait;
        const char* call;
        const char* event;
        const char* toast;
    } cases[] = {
        {"", 6.1, "success", Names::C_Ad_Rewarded_Reward, nullptr},
        {"reward", 0.2, "success", Names::C_Ad_Rewarded_Reward, nullptr},
        {"skip", 0.2, "skip", Names::C_Ad_Rewarded_Skip, "Skip ads, lose rewards."},
        {"fail", 0.2, "noad", Names::C_Ad_Rewarded_Show_Error, "Ad is not ready yet, please try again later."},
        {"noad", 5.1, "noad", Names::C_Ad_Rewarded_Show_NoAd, "Ad is not ready yet, please try again later."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        advance(2.5);  // the toast of the case before has gone, the network has reloaded
        if (*c.next) send(std::string("ads next ") + c.next);
        Outcomes outcomes;
        // Written inside the callbacks, so it holds the state of isAdTime at the moment of the
        // call; a check after the step could not tell the order.
        bool overlayClosedFirst = false;
        CAd::Ad().ShowRewardAd("1", "Gift", [&] { overlayClosedFirst = !ad().isAdTime; outcomes.calls.push_back("success"); },
                               [&] { overlayClosedFirst = !ad().isAdTime; outcomes.calls.push_back("skip"); },
                               [&] { overlayClosedFirst = !ad().isAdTime; outcomes.calls.push_back("noad"); });
        EXPECT_TRUE(send("ads state")["inProgress"]);
        advance(c.wait - 0.2);
        EXPECT_TRUE(outcomes.calls.empty()) << "ended early";
        // A difference is compared, since events of earlier cases still count: the first two cases
        // both raise the reward event.
        const int before = count(c.event);
        advance(0.2);
        EXPECT_EQ(outcomes.calls, std::vector<std::string>{c.call});
        EXPECT_TRUE(overlayClosedFirst);
        EXPECT_EQ(count(c.event), before + 1);
        EXPECT_FALSE(send("ads state")["inProgress"]);
        if (c.toast) {
            EXPECT_EQ(send("find //TipsUI/Text")["text"], c.toast);
        }
        // Longer than the longest wait in the table, 6.1 s.
        advance(10);
        EXPECT_EQ(outcomes.calls.size(), 1u) << "a second outcome arrived later";
    }
}

// The video lasts about 6 s: 0.1 s in, 5.9 s remain and the text is 6; 2.1 s in, 3.9 s remain and
// it is 4.
TEST_F(AdFacadeTest, TheVideoOverlayCountsDownAndItsCloseButtonIsASkip) {
    Outcomes outcomes;
    outcomes.request();
    advance(0.1);
    EXPECT_EQ(send("find //AdVideo/AdVideoCountdown")["text"], "6");
    const engine::Vec2 screen = engine().screen().referenceSize();
    const engine::Vec2 middle = engine().find("//AdVideo")->worldCenter();  // covers the whole screen
    EXPECT_FLOAT_EQ(middle.x, screen.x / 2);
    EXPECT_FLOAT_EQ(middle.y, screen.y / 2);
    advance(2.0);
    EXPECT_EQ(send("find //AdVideo/AdVideoCountdown")["text"], "4");
    EXPECT_EQ(send("tap //AdVideoClose")["hit"], "AdVideoClose");
    advance(0.1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"skip"});
    // A missing object is reported as an error, which here proves that the overlay has left the
    // scene.
    EXPECT_TRUE(session->driver().execute("find //AdVideo").contains("error"));
}

// Reading the stored time both inside the success callback and after it fixes the order: the
// caller runs first and still sees the old time, then the new one is written.
TEST_F(AdFacadeTest, APaidVideoStoresTheLastAdTimeAfterTheCallerAndASkipDoesNot) {
    const std::string started = lastAdTime();
    advance(30);
    std::string seenInCallback;
    send("ads next reward");
    CAd::Ad().ShowRewardAd("1", "Gift", [&] { seenInCallback = lastAdTime(); }, {}, {});
    advance(0.1);
    EXPECT_EQ(seenInCallback, started);
    EXPECT_EQ(lastAdTime(), now());

    // Moves the clock on, so that a time written by the skip would differ from the paid one.
    advance(30);
    const std::string paidAt = lastAdTime();
    send("ads next skip");
    Outcomes skipped;
    skipped.request();
    advance(0.1);
    EXPECT_EQ(skipped.calls, std::vector<std::string>{"skip"});
    EXPECT_EQ(lastAdTime(), paidAt);
}

TEST_F(AdFacadeTest, ALaterRequestReplacesTheCallerAndCancelsTheEarlierRetry) {
    // The first request finds no video and waits for its retry; the second replaces it and is paid.
    send("ads ready rewarded off");
    Outcomes first, second;
    first.request();
    // Well inside the 5 s or so that a request without a video waits, so the first is still
    // pending when the second comes.
    advance(1);
    send("ads ready rewarded on");
    send("ads next reward");
    second.request();
    advance(0.1);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.calls, std::vector<std::string>{"success"});
    // The first request's retry, had it survived, would show another video now and answer nobody.
    advance(6);
    // About 7.1 s after the first request, beyond the time at which its retry would have come.
    EXPECT_FALSE(send("ads state")["inProgress"]);
    EXPECT_EQ(count(Names::C_Ad_Rewarded_Reward), 1);
    EXPECT_EQ(second.calls.size(), 1u);

    // A second request while a video plays (its retry falls after the video's end): the playing video answers
    // the latest caller only.
    Outcomes third, fourth;
    third.request();
    advance(1.5);
    fourth.request();
    // Reaches 7.5 s after the third request: past the end of its video near 6 s, and past the
    // fourth's retry near 1.5 + 5 = 6.5 s.
    advance(6);
    EXPECT_TRUE(third.calls.empty());
    EXPECT_EQ(fourth.calls, std::vector<std::string>{"success"});
}

// Calls the back end's notification methods by hand once the request has been answered. Neither
// the caller, the video count nor the skip event may move.
TEST_F(AdFacadeTest, ALateOrRepeatedCloseNotificationPaysNobodyTwice) {
    // A cast to a reference throws if another back end is running, so the test fails instead of
    // using a wrong object.
    auto& backEnd = dynamic_cast<Voltrel::Ad::CAdTovix&>(ad());
    send("ads next reward");
    Outcomes outcomes;
    outcomes.request();
    advance(0.1);
    // Read after the paid video, so that one is already included and any further rise is an error.
    const int videos = QivNS::QivApi::GetShowAdNumber();
    backEnd.onReward("sim-rewarded", {});
    backEnd.onRewardedVideoAdClosed("sim-rewarded", {});
    backEnd.onRewardedVideoAdClosed("sim-rewarded", {});
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"success"});
    EXPECT_EQ(QivNS::QivApi::GetShowAdNumber(), videos);
    EXPECT_EQ(count(Names::C_Ad_Rewarded_Skip), 0);
}

// A reward remembered from the first request would turn the second into a success. One Outcomes
// object collects both, so their order is checked too.
TEST_F(AdFacadeTest, ASkipAfterAnEarlierPaidVideoIsStillASkip) {
    Outcomes outcomes;
    send("ads next reward");
    outcomes.request();
    advance(2);
    send("ads next skip");
    outcomes.request();
    advance(0.1);
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"success", "skip"}));
}

TEST_F(AdFacadeTest, AdEventsCarryTheRequestsSceneAndPosition) {
    send("ads next reward");
    Outcomes outcomes;
    outcomes.request("LossPanel", "Skip_btn");
    advance(0.1);
    // Vector equality also fixes the number and order of the parameters, not just their values.
    const std::vector<platform::AnalyticsParameter> labels{{"ad_scenes", std::string("LossPanel")},
                                                           {"ad_position", std::string("Skip_btn")}};
    // Keeps the names in the order sent, so the last check covers the sequence as well as the set.
    std::vector<std::string> sent;
    for (const auto& event : events())
        if (event.name.rfind("C_Ad_Rewarded", 0) == 0) {
            sent.push_back(event.name);
            EXPECT_EQ(event.parameters, labels) << event.name;
        }
    EXPECT_EQ(sent, (std::vector<std::string>{Names::C_Ad_Rewarded_WillDidShow, Names::C_Ad_Rewarded_Show_Succed,
                                              Names::C_Ad_Rewarded_Reward}));
}

// Each refused offer calls close before ShowAdAnyway returns and raises the counter by one, hence
// the comparison with the offer's number inside the loop.
TEST_F(AdFacadeTest, TheFirstThreePacedOffersNeverShowAndCloseAtOnce) {
    ad().AD_Random = 1;  // the draw always passes, so only the counter and the clock decide
    // Lets enough time pass for the time test; the fourth offer could not show otherwise.
    advance(60);
    int closed = 0;
    for (int offer = 1; offer <= 3; ++offer) {
        CAd::Ad().ShowAdAnyway("Game", "Home", [&] { ++closed; });
        EXPECT_EQ(closed, offer);
        EXPECT_EQ(ad().showAdAnywayNum, offer);
    }
    EXPECT_EQ(count(Names::C_Ad_Interstitial_WillDidShow), 0);
    // The fourth passes every test: shown, the close waits for the player, and the counter moves by two.
    CAd::Ad().ShowAdAnyway("Game", "Home", [&] { ++closed; });
    advance(0.1);
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(ad().showAdAnywayNum, 5);
    // The tap alone must run the close callback: the check after it follows without another
    // advance.
    EXPECT_EQ(send("tap //AdInterstitialClose")["hit"], "AdInterstitialClose");
    EXPECT_EQ(closed, 4);
}

// Neither the clock nor the draw is prepared here, unlike in the test of paced offers, so this
// position must show without waiting for the counter to build up.
TEST_F(AdFacadeTest, TheReplayPositionShowsOnTheFirstOfferRightAfterAnAd) {
    int closed = 0;
    CAd::Ad().ShowAdAnyway("Game", Names::C_Replay, [&] { ++closed; });
    advance(0.1);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(send("find //AdInterstitial")["activeInHierarchy"]);
    EXPECT_EQ(count(Names::C_Ad_Interstitial_Show_Succed), 1);
    send("tap //AdInterstitialClose");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(send("ads state")["inProgress"]);
}

// 65 s passes and 5 s does not. 5 h 3 s has no whole minutes and only 3 left-over seconds, so it
// passes only if the full span of 18003 s is counted rather than its seconds part.
TEST_F(AdFacadeTest, TheTimeTestCountsWholeSecondsSinceTheLastAdAndReadsABrokenTimeAsLongAgo) {
    const struct {
        const char* stored;  // nullptr: stored by an ad that ends `after` seconds before the test
        double after;
        bool passes;
    } cases[] = {{nullptr, 65, true}, {nullptr, 5, false}, {nullptr, 3600 * 5 + 3, true}, {"14/03/2026 9:00", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        ad().setAdLastTime();
        // Comes after setAdLastTime, which would overwrite it. No time passes in this case, so a
        // readable time just stored would be refused; only the unreadable text lets it pass.
        if (c.stored) engine().prefs().setString("VOLTREL_AD_LAST_TIME_KEY", c.stored);
        send("clock advance " + std::to_string(c.after));
        EXPECT_EQ(ad().checkAdTimeOut(), c.passes);
    }
}

// With no ad ready, close runs within the call and the count is 1. The second ad gets an error and
// then a close by hand, and the count must stop at 2 rather than reach 3.
TEST_F(AdFacadeTest, InterstitialEndsCallCloseOnceWhateverTheEnd) {
    int closed = 0;
    send("ads ready interstitial off");
    CAd::Ad().ShowInterstitialAd("PayPal", "FlyPP", [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(count(Names::C_Ad_Interstitial_Show_NoAd), 1);

    send("ads ready interstitial on");
    CAd::Ad().ShowInterstitialAd("PayPal", "FlyPP", [&] { ++closed; });
    ad().InterstitialAdShowError();
    ad().InterstitialAdClose();
    EXPECT_EQ(closed, 2);
}

// Listens to both messages of the paid-video hook and writes them to one journal, which the
// unlocking callback can share, so the order between them can be compared.
class PaidVideoHookTest : public AdsTest {
protected:
    void SetUp() override {
        start();
        for (const Voltrel::MessageName message :
             {Voltrel::CashOutInfo::AddOrderDeliveryShowAD, Voltrel::CashOutInfo::IsTimeType})
            Voltrel::MessageCenter::AddMsgListener(message, Voltrel::DelMessageDelivery(*this, &PaidVideoHookTest::heard));
    }
    // The listeners are bound to this fixture object and must be gone before it is destroyed.
    void TearDown() override { Voltrel::MessageCenter::ClearMsgListener(); }
    // Both messages leave the same word, so the journal shows how many came and when, not which
    // was first.
    void heard(const Voltrel::MessageEntity*) { journal.push_back("message"); }
    void paidVideo() {
        send("ads next reward");
        Outcomes outcomes;
        outcomes.request();
        advance(0.1);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(outcomes.calls, std::vector<std::string>{"success"});
    }
    std::vector<std::string> journal;
};

// No hook is installed in this test. The order is listed, yet its count stays 0 and no message is
// heard, while the total of videos rises by one.
TEST_F(PaidVideoHookTest, WithCashOutOffOnlyTheVideoCountMoves) {
    ToolUtil::Tool::SetStringArray("CashShowADKeys", {"Order1"});
    const int before = QivNS::QivApi::GetShowAdNumber();
    paidVideo();
    EXPECT_EQ(QivNS::QivApi::GetShowAdNumber(), before + 1);
    EXPECT_EQ(QivNS::QivApi::GetInt("Order1", 0), 0);
    EXPECT_TRUE(journal.empty());
}

// One paid video adds 1 to each listed order, sends two messages and then unlocks. The skip that
// follows must leave the order count at 1 and the journal at three entries.
TEST_F(PaidVideoHookTest, WithCashOutOnTheOrdersCountTheVideoThenTheMessagesThenTheUnlocking) {
    Voltrel::Ad::RewardedVideoHook::Install([] { return true; }, [this] { journal.push_back("unlocking"); });
    ToolUtil::Tool::SetStringArray("CashShowADKeys", {"Order1", "Order2"});
    paidVideo();
    EXPECT_EQ(QivNS::QivApi::GetInt("Order1", 0), 1);
    // The second order is read through the back end's getter and the first straight from the
    // store, so both ways of reading are covered.
    EXPECT_EQ(dynamic_cast<Voltrel::Ad::CAdTovix&>(ad()).getShowAdTimeByTag("Order2"), 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"message", "message", "unlocking"}));

    send("ads next skip");
    Outcomes skipped;
    skipped.request();
    advance(0.1);
    EXPECT_EQ(QivNS::QivApi::GetInt("Order1", 0), 1);
    EXPECT_EQ(journal.size(), 3u);
}

// The stored count before runs 1 to 7 is 0, 1, 2, 3, 4, 5, 5. Runs 1 to 5 prompt once and store
// one more; runs 6 and 7 find 5, stay silent and leave it.
TEST_F(AdsTest, TheReviewPromptComesOncePerRunAndFiveTimesPerInstallation) {
    int prompts = 0;
    // A local class cannot use the function's own variables, so it reaches the counter through a
    // pointer.
    struct Listener {
        int* prompts;
        void open(const Voltrel::MessageEntity*) { ++*prompts; }
    } listener{&prompts};
    for (int run = 1; run <= 7; ++run) {
        SCOPED_TRACE(run);
        const int stored = run == 1 ? 0 : std::min(run - 1, 5);
        start({}, {}, "0");
        // Setting the count by hand makes each run's result independent of the run before.
        engine().prefs().setInt("VoltrelAskForReviewNowNum", stored);
        Voltrel::MessageCenter::AddMsgListener(Voltrel::CashOutInfo::OpenEvaluation,
                                               Voltrel::DelMessageDelivery(listener, &Listener::open));
        const int before = prompts;
        CAd::instance().AskForReviewNow();
        EXPECT_EQ(engine().prefs().getInt("VoltrelAskForReviewNowNum"), stored) << "no panel to show: no turn taken";
        // From here a panel is available, so the first of the next three calls may take the run's
        // turn; the other two, one through the second entry point, must add nothing.
        CAd::instance().SetRatingPanelQuery([] { return true; });
        CAd::instance().AskForReviewNow();
        CAd::instance().AskForReviewNow();
        CAd::instance().AskForReviewNowDeful();
        EXPECT_EQ(prompts - before, run <= 5 ? 1 : 0);
        EXPECT_EQ(engine().prefs().getInt("VoltrelAskForReviewNowNum"), std::min(run, 5));
        // Removes this round's listener before the next round adds it again, so one prompt is not
        // counted twice.
        Voltrel::MessageCenter::ClearMsgListener();
    }
}

}  // namespace
