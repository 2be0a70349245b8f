// The redeem state machine through the real scene, the simulated ad network, the network clock and the reference
// server: phase one, the order queue, their deadlines, and the request that must reach the server once.
#include "cashout/CashOutManager.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/CurrencyConditionView.h"
#include "cashout/redeem/CurrencyCountDown.h"
#include "cashout/redeem/RedeemRequests.h"
#include "cashout/redeem/RedeemTexts.h"
#include "cashout/redeem/TierState.h"
#include "cashout/redeem/TimeleftView.h"
#include "cashout/wallet/CurrencyTypeView.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"
#include "tests/cashout/WalletFixture.h"

namespace cashouttest {
namespace {

using Voltrel::CashOutInfo;
using Voltrel::CashOut::PreferenceKey;
using Voltrel::CashOut::sendMessage;
using Voltrel::CashOut::TierState;

// The goal tip, compared as a whole string by tips(), so it must match the shown text to the
// letter.
constexpr const char* kNotReached = "Have not reach the goal yet.";

// Reads the tier's keys raw, so a test can tell a missing key from a stored value. A date stamp is
// 19 characters long while markers such as "10" and "1" are shorter, which is why the tests check
// the stamp's size for phase one.
class RedeemFlow : public WalletTest {
protected:
    std::string stamp(int tier) { return stored(PreferenceKey::CountDownTimeleft("PayPal", tier)); }
    // The request is stored as an int, so stored(), which reads strings, cannot show it. The key
    // is checked first because a missing key has to stay distinct from a stored 0.
    std::string request(int tier) {
        const std::string key = PreferenceKey::CashOut("PayPal", tier);
        return engine.prefs().hasKey(key) ? std::to_string(engine.prefs().getInt(key)) : "<absent>";
    }
    // The rows of the tier list are scene objects named by their index, so tier 0 is the child "0"
    // of Content.
    void tapTier(int tier) { tap(content("PayPal") + "/" + std::to_string(tier)); }
    // Balance and details are in place before the page opens, so the next tap can go straight to
    // the request.
    void ready(double balance) {
        grant("PayPal", balance);
        storeDetails("PayPal");
        openPage("PayPal");
    }
};

// Follows both values through the whole path: the stamp goes from a date to "10" to "1", the
// request from absent to 2 to 1. The price of 1 leaves the balance once, at acceptance (10 - 1 =
// 9), and is checked again at the end.
TEST_F(RedeemFlow, TierZeroFromAFreshTapToRedeemedWithItsVideos) {
    ready(10);
    tapTier(0);
    EXPECT_TRUE(active(condition("PayPal")));
    EXPECT_EQ(stamp(0).size(), 19u) << "phase one starts at the tap: " << stamp(0);
    EXPECT_EQ(request(0), "<absent>") << "R waits for the server";
    ASSERT_TRUE(settled());
    EXPECT_EQ(request(0), "2");
    EXPECT_DOUBLE_EQ(cash("PayPal"), 9);
    EXPECT_EQ(serverRequests(), 1u);

    // Within 12 hours a second tap sends nothing.
    advance(1);
    tapTier(0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(serverRequests(), 1u);

    // Two videos meet phase one: the queue starts; queue videos count with the page closed.
    watchVideo();
    // One video of the two needed leaves the date stamp as it was.
    EXPECT_EQ(stamp(0).size(), 19u);
    watchVideo();
    EXPECT_EQ(stamp(0), "10");
    EXPECT_EQ(engine.prefs().getInt(PreferenceKey::OrderRequestAdCount("PayPal", 0)), 0);
    engine.find(page("PayPal"))->setActive(false);
    // Stops one short of the 80 the queue needs, so the next video alone shows where the threshold
    // lies.
    for (int i = 0; i < 79; ++i) watchVideo();
    EXPECT_EQ(stamp(0), "10");
    EXPECT_EQ(engine.prefs().getInt(PreferenceKey::OrderRequestAdCount("PayPal", 0)), 79);
    // The 80th completes the queue and the same hook's re-check redeems and locks the tier.
    watchVideo();
    EXPECT_EQ(stamp(0), "1");
    EXPECT_EQ(request(0), "1");
    EXPECT_FALSE(stored(PreferenceKey::ReviewTime("PayPal", 0)).empty());
    openPage("PayPal");
    EXPECT_TRUE(active(content("PayPal") + "/0/_Lock"));
    // Completing the queue is a local step: no second request goes out and nothing more is
    // deducted.
    EXPECT_EQ(serverRequests(), 1u);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 9);

    // A finished queue is never wiped by the queue deadline, or by more videos after it.
    run("clock advance 260000");
    // The clock has moved 260000 seconds, 800 more than the 72 hours (259200 seconds) after which
    // an unfinished queue is cleared.
    watchVideo();
    frames(2);
    EXPECT_EQ(stamp(0), "1");
}

// Tier 1 has a video condition with the target 0, which is met before any video. Acceptance
// therefore takes it past the date and the queue straight to "1", and its price of 2 leaves 10 - 2
// = 8.
TEST_F(RedeemFlow, ATargetOfZeroRedeemsAsSoonAsTheServerAccepts) {
    ready(10);
    tapTier(1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(stamp(1), "1");
    EXPECT_EQ(request(1), "1");
    EXPECT_FALSE(active(condition("PayPal")));
    EXPECT_DOUBLE_EQ(cash("PayPal"), 8);
}

TEST_F(RedeemFlow, TwoQuickTapsSendOneRequest) {
    ready(10);
    tapTier(0);
    // The panel opened by the first tap is closed before the tier is tapped again. There is no
    // settled() in between, so the first request may still be unanswered at the second tap.
    tap(condition("PayPal") + "/Box/_closeBtn");
    advance(0.4);
    tapTier(0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(serverRequests(), 1u);
    EXPECT_DOUBLE_EQ(cash("PayPal"), 9);
}

// Phase one lasts 12 hours, or 43200 seconds, and the clock moves one second more. The one video
// watched must not save it, since the tier needs two.
TEST_F(RedeemFlow, PhaseOneExpiresAfterTwelveHoursAndTheNextTapSendsANewRequest) {
    ready(10);
    tapTier(0);
    ASSERT_TRUE(settled());
    watchVideo();  // one of two
    run("clock advance 43201");
    frames(2);
    // Stamp and request have to go together: a request left at 2 would make the tier look accepted
    // without a running phase.
    EXPECT_EQ(stamp(0), "<absent>");
    EXPECT_EQ(request(0), "<absent>");
    EXPECT_GE(tips(kNotReached), 1);
    tap(condition("PayPal") + "/Box/_closeBtn");
    advance(0.4);
    tapTier(0);
    ASSERT_TRUE(settled());
    // The ledger is counted whatever the state of its entries, so the expired request is still one
    // of the two.
    EXPECT_EQ(serverRequests(), 2u);
    EXPECT_EQ(request(0), "2");
}

// Seeds a queue directly, with 12 videos counted and a start one second beyond 72 hours. The
// seeded request never went to the server, so the single request counted below comes from the tap.
TEST_F(RedeemFlow, AQueueStartedThreeDaysAgoClearsWithOneTipAndTheTapStartsAgain) {
    ready(10);
    TierState tier(engine.prefs(), "PayPal", 0);
    tier.setStamp(TierState::kQueue);
    tier.setRequest(TierState::kRequestSent);
    tier.setQueueCount(12);
    tier.setQueueStart(TierState::now() - std::chrono::hours(72) - std::chrono::seconds(1));
    tapTier(0);
    // The count is an int, so stored() serves here only to show that its key is gone.
    EXPECT_EQ(stored(PreferenceKey::OrderRequestAdCount("PayPal", 0)), "<absent>");
    EXPECT_EQ(stored(PreferenceKey::OrderRequestTime("PayPal", 0)), "<absent>");
    EXPECT_EQ(tips(kNotReached), 1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(stamp(0).size(), 19u) << "the same tap begins a new phase one";
    EXPECT_EQ(serverRequests(), 1u);
    advance(1);
    // A second later there is still one toast, so the cleared queue is not reported again.
    EXPECT_EQ(tips(kNotReached), 1);
}

// Two ways to get no accepted request. With 0.5 against a price of 1 the tap leaves no stamp at
// all. With enough balance and no server the stamp is set and the request stays open until phase
// one ends.
TEST_F(RedeemFlow, AShortBalanceLeavesTheTierIdleAndAnUnreachableServerLeavesItWaitingUntilItsDeadline) {
    ready(0.5);
    tapTier(0);
    EXPECT_GE(tips(kNotReached), 1);
    EXPECT_EQ(stamp(0), "<absent>");

    grant("PayPal", 10);
    server.reset();  // the server is gone: nobody can say whether it took the request
    tapTier(0);
    // settled() could not succeed here because the request keeps waiting, so only the traffic is
    // waited for.
    ASSERT_TRUE(quiet());
    EXPECT_EQ(stamp(0).size(), 19u) << "the tier waits for the server";
    EXPECT_EQ(request(0), "<absent>");
    EXPECT_TRUE(Voltrel::CashOut::RedeemRequests::Instance().Waiting("PayPal", 0));
    EXPECT_GE(tips(Voltrel::CashOut::RedeemTexts::kRequestWaiting), 1);
    // 0.5 + 10 with nothing taken off: the price is deducted on acceptance, not at the tap.
    EXPECT_DOUBLE_EQ(cash("PayPal"), 10.5);

    // Still no answer when phase one ends, with no page open: the request is withdrawn and the tier is idle with
    // the failure tip.
    tap(condition("PayPal") + "/Box/_closeBtn");
    engine.find(page("PayPal"))->setActive(false);
    run("clock advance 43201");
    int failedTips = 0;
    // Runs one second past the interval of the deadline check, so at least one check falls inside.
    // The toast is looked for after every second and the highest count kept, because it may have
    // left the screen before the loop ends.
    for (int second = 0; second <= Voltrel::CashOut::RedeemRequests::kDeadlineCheckSeconds; ++second) {
        advance(1);
        failedTips = std::max(failedTips, tips(Voltrel::CashOut::RedeemTexts::kRequestFailed));
    }
    EXPECT_EQ(failedTips, 1);
    EXPECT_EQ(stamp(0), "<absent>");
    EXPECT_EQ(stored(PreferenceKey::RequestId("PayPal", 0)), "<absent>");
    EXPECT_FALSE(Voltrel::CashOut::RedeemRequests::Instance().Waiting("PayPal", 0));
    EXPECT_DOUBLE_EQ(cash("PayPal"), 10.5);
}

// A stamp that is neither a marker nor a date must not block the tier, even beside a request of 2.
// The seeded request is unknown to the server, so the new tap accounts for the one request
// counted.
TEST_F(RedeemFlow, AnUnreadableStampStartsTheTierOverButMarkersAreNeverReadAsDates) {
    ready(10);
    engine.prefs().setString(PreferenceKey::CountDownTimeleft("PayPal", 0), "yesterday-ish");
    engine.prefs().setInt(PreferenceKey::CashOut("PayPal", 0), 2);
    openPage("PayPal");
    tapTier(0);
    ASSERT_TRUE(settled());
    EXPECT_EQ(stamp(0).size(), 19u) << "a new phase one: " << stamp(0);
    EXPECT_EQ(serverRequests(), 1u);

    // Markers survive the expiry checks a paid video runs, however long ago anything happened.
    run("clock advance 400000");
    // 400000 seconds is over 111 hours, beyond both the 12 and the 72 hour limits. A marker
    // wrongly treated as an old date would be cleared here.
    for (const char* marker : {"10", "9", "1", "2"}) {
        SCOPED_TRACE(marker);
        TierState tier(engine.prefs(), "PayPal", 2);
        tier.setStamp(marker);
        sendMessage(CashOutInfo::IsTimeType);
        EXPECT_EQ(stamp(2), marker);
    }
}

// Covers two lists at once: the one on the PayPal page and a bare one built here for Amazon. Both
// must react to the same messages, each for its own currency.
TEST_F(RedeemFlow, EitherTierListEndsExpiredPhaseOnesAfterAVideoAndStampsCompletions) {
    openPage("PayPal");  // the page's list is up
    // This list has no page around it, so its fields are filled by hand before the first frame
    // runs. It borrows the countdown from the PayPal panel.
    auto& fixed = engine.createObject("CurrencyTypeView").addComponent<Voltrel::CashOut::CurrencyTypeView>();
    fixed._currencyType = "Amazon";
    fixed._currencyCountDown = engine.find(condition("PayPal") + "/Box/CurrencyCountDown")
                                   ->component<Voltrel::CashOut::CurrencyCountDown>();
    fixed._prizeItemList = *QivNS::QivApi::GetAllItems("Amazon");
    frames(1);
    // Uses the tiers' own clock, so the ages hold even where the device clock differs. 13 hours is
    // past the 12 hour limit and 11 is within it.
    const auto hoursAgo = [](int hours) { return engine::formatDateTime(TierState::now() - std::chrono::hours(hours)); };
    for (const char* c : {"PayPal", "Amazon"}) {
        TierState(engine.prefs(), c, 0).setStamp(hoursAgo(13));
        TierState(engine.prefs(), c, 0).setRequest(2);
    }
    TierState(engine.prefs(), "PayPal", 2).setStamp(hoursAgo(11));
    TierState(engine.prefs(), "PayPal", 2).setRequest(2);
    TierState(engine.prefs(), "Amazon", 1).setStamp("1");
    sendMessage(CashOutInfo::IsTimeType);
    sendMessage(CashOutInfo::SendReviewByItem);
    for (const char* c : {"PayPal", "Amazon"}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(TierState(engine.prefs(), c, 0).stamp());
        EXPECT_FALSE(TierState(engine.prefs(), c, 0).request());
    }
    EXPECT_TRUE(TierState(engine.prefs(), "PayPal", 2).hasDateStamp()) << "11 hours in: still phase one";
    EXPECT_TRUE(TierState(engine.prefs(), "Amazon", 1).reviewTime()) << "a redeemed tier gets its completion time";
}

// Borrows the PayPal panel and switches it to the phone variant before showing it. The conditions
// come from the phone item: 5 videos with none watched, 1 active day, and level 3, which is stored
// just below.
TEST_F(RedeemFlow, ThePhoneVariantShowsOneBarPerConditionBelowTheTemplate) {
    openPage("PayPal");
    engine::SceneObject* view = engine.find(condition("PayPal"));
    auto* conditions = view->component<Voltrel::CashOut::CurrencyConditionView>();
    conditions->_IPhoneBool = true;
    engine.prefs().setInt(PreferenceKey::PlumbrookLevel, 3);
    view->setActive(true);
    frames(1);
    engine::SceneObject* bars = engine.find(condition("PayPal") + "/Box/Bars");
    ASSERT_EQ(bars->childCount(), 4u) << "the template and one bar per condition";
    EXPECT_FALSE(bars->child(0)->activeSelf());
    const struct {
        const char* label;
        const char* bar;
    } expected[] = {{"_textType2", "0/5"}, {"_textType1", "1/1"}, {"_textType0", "3/3"}};
    // Child 0 is the hidden template, so bar n is child n + 1. Each sits 180 units lower than the
    // one before: the first at -180 from the template, the third at -540.
    for (size_t n = 0; n < 3; ++n) {
        engine::SceneObject& bar = *bars->child(n + 1);
        SCOPED_TRACE(n);
        EXPECT_TRUE(bar.findChild(expected[n].label)->activeSelf());
        EXPECT_EQ(bar.findChild("_progressbarText")->component<engine::Text>()->text(), expected[n].bar);
        EXPECT_FLOAT_EQ(bar.localPosition().y, bars->child(0)->localPosition().y - 180.0f * static_cast<float>(n + 1));
    }
    EXPECT_FALSE(conditions->_isOnCilck) << "the videos are missing";
    EXPECT_FLOAT_EQ(conditions->_redeemBtn->object().localPosition().y, -800);
    // Hiding and showing the panel rebuilds its bars. If the old three stayed, there would be 7
    // children instead of 4.
    view->setActive(false);
    frames(1);
    view->setActive(true);
    frames(1);
    EXPECT_EQ(bars->childCount(), 4u) << "shown again: the old bars are gone";
}

// 3907 seconds is 3600 + 5 * 60 + 7, hence "1h5m7s". Hours run on past 24 instead of turning into
// days, and a negative remainder is shown as zero.
TEST(RedeemTexts, RemainingTimeHasNoLeadingZeros) {
    using Voltrel::CashOut::RedeemTexts::Remaining;
    const struct {
        long long seconds;
        const char* text;
    } cases[] = {{3907, "1h5m7s"}, {43200, "12h0m0s"}, {259199, "71h59m59s"}, {0, "0h0m0s"}, {-5, "0h0m0s"}};
    for (const auto& c : cases) EXPECT_EQ(Remaining(std::chrono::seconds(c.seconds)), c.text);
}

// The stamp alone does not enable the panel: the balance must also cover the first tier, which
// costs 1. The wait is over after 24 hours, tested at 86401 seconds, and asking for it then also
// leaves the stored flag at 1.
TEST_F(RedeemFlow, TheWaitingPanelNeedsAFirstTierAndABalance) {
    auto* waiting = engine.find("//TimeleftView")->component<Voltrel::CashOut::TimeleftView>();
    ASSERT_NE(waiting, nullptr);
    engine.prefs().setString(PreferenceKey::VoltrelCashOutPayPalTimeleft, engine::formatDateTime(TierState::now()));
    waiting->SaveStamp(*Voltrel::CashOut::CashOutManager::instance());
    EXPECT_FALSE(waiting->GetIsEnable()) << "a balance of 0";
    grant("PayPal", 1);
    EXPECT_TRUE(waiting->GetIsEnable()) << "the first tier is worth 1";
    EXPECT_FALSE(waiting->GetIsTime());
    run("clock advance 86401");
    EXPECT_TRUE(waiting->GetIsTime());
    EXPECT_EQ(engine.prefs().getInt(PreferenceKey::IsPayPalTimeleft), 1);
}

}  // namespace
}  // namespace cashouttest

namespace cashouttest {
namespace {

// The shipped configuration: its first tiers carry no video condition at all.
class ShippedTiers : public WalletTest {
protected:
    ShippedTiers() : WalletTest("") {}
};

// Takes each tier from a tap to redeemed with one request apiece, which gives the nine at the end.
// Only the video counts are repeated in the table; the prices are read from the configuration.
TEST_F(ShippedTiers, EveryTierGoesFromATapToRedeemed) {
    const struct {
        const char* currency;
        int index;
        int videos;  // the tier's video condition; 0 when it has none
    } tiers[] = {{"PayPal", 0, 0},  {"PayPal", 1, 30}, {"PayPal", 2, 100}, {"PayPal", 3, 300}, {"Amazon", 0, 0},
                 {"Amazon", 1, 20}, {"Amazon", 2, 80}, {"BTC", 0, 0},      {"BTC", 1, 50}};
    std::string shownPage;
    // The rows are grouped by currency, so a page is hidden only when the currency changes.
    for (const auto& t : tiers) {
        const std::string c = t.currency;
        SCOPED_TRACE(c + std::to_string(t.index));
        const auto item = QivNS::QivApi::GetQivItemByIndex(c, static_cast<size_t>(t.index));
        ASSERT_TRUE(item);
        if (!shownPage.empty() && shownPage != c) engine.find(page(shownPage))->setActive(false);
        shownPage = c;
        // Grants exactly the tier's price, so each row can pay for itself. The balance is read
        // after this, and the deduction is compared with a tolerance because prices can be
        // fractions.
        grant(c, item->value);
        storeDetails(c);
        openPage(c);
        const double before = cash(c);
        tap(content(c) + "/" + std::to_string(t.index));
        TierState tier(engine.prefs(), c, t.index);
        // Waits on this tier's own request, since settled() does not watch all the tiers in the
        // table.
        ASSERT_TRUE(waitFor([&] { return tier.request().has_value(); })) << "the server never accepted";
        EXPECT_NEAR(cash(c), before - item->value, 1e-9);
        if (t.videos > 0) {
            // Phase one: all but the last of its videos are counted already; the last one starts the queue.
            ASSERT_TRUE(tier.hasDateStamp());
            // Videos are counted under a key that ends in the tier's date stamp, so the count
            // belongs to this phase one alone. For a tier of 300 videos it is raised by 299 and
            // one real video completes it.
            QivNS::QivApi::AddInt(std::string(PreferenceKey::CashShowADKeys) + *tier.stamp(), t.videos - 1);
            watchVideo();
            ASSERT_EQ(tier.stamp().value_or("<absent>"), TierState::kQueue);
            // The same shortcut for the queue: one video short, then a real one, so the completion
            // itself still runs through the ad hook.
            tier.setQueueCount(TierState::kQueueVideos - 1);
            watchVideo();
        }
        EXPECT_EQ(tier.stamp().value_or("<absent>"), TierState::kRedeemed);
        EXPECT_EQ(tier.request(), TierState::kConditionsMet);
        EXPECT_FALSE(active(condition(c)));
    }
    EXPECT_EQ(serverRequests(), 9u);
}

}  // namespace
}  // namespace cashouttest
