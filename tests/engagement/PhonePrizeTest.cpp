// The phone prize through the real panel: its sign-in days, the level tasks fed by the level reached, the order
// sent to the reference server, and the delivery after the required videos, before and after the count-down.
#include "reward/rules/CoinRuleType.h"
#include <unistd.h>

#include <filesystem>

#include "RewardServerProcess.h"
#include "reward/sdk/QivApi.h"
#include "reward/sdk/QivSdk.h"
#include "tests/engagement/EngagementFixture.h"

namespace engagementtest {
namespace {

constexpr const char* kContent = "//Iphone12Panel/Box/Content/";
constexpr const char* kForm = "//Iphone12View/CurrencyCashView";

class PhonePrize : public EngagementTest {
protected:
    std::string get() { return std::string(kContent) + "PhoneSign/_signBtn"; }
    std::string task(int i) { return std::string(kContent) + "Task" + std::to_string(i) + "/Claim/iphoneTasksBtns" + std::to_string(i); }
    void collectPieces() {
        ASSERT_TRUE(run("phone")["claim"]["open"].get<bool>());
        tap("//iphone12AdObj/Box/noADBtn");
        advance(3);
    }
    // Owns enough pieces, opens the form from the panel and submits the order.
    void order() {
        QivNS::QivApi::AddCashWithType(QivNS::CoinRuleType::Fixed, "iPhone12", 3);
        openPhone();
        ASSERT_TRUE(interactable(std::string(kContent) + "Balance/_acquireBtn"));
        tap(std::string(kContent) + "Balance/_acquireBtn");
        ASSERT_TRUE(active(kForm));
        run("phone form player@example.com player-account");
        tap(std::string(kForm) + "/_all/_redeemBtn");
        ASSERT_TRUE(waitFor([this] { return run("phone")["ordered"].get<bool>(); }));
    }
    // The order is sent once, then the prize is delivered after the required videos.
    void orderAndDeliver(bool countDownOver) {
        order();
        // The server took the prize's 3 pieces and the order's own offer paid 1.
        EXPECT_DOUBLE_EQ(cash("iPhone12"), 1);
        EXPECT_FALSE(active(kForm));
        EXPECT_TRUE(active(std::string(kContent) + "_orderDeliveryTime"));
        EXPECT_EQ(run("phone")["videos"], 0);
        if (countDownOver) {
            run("clock advance 259300");
            advance(0.1);
            EXPECT_FALSE(run("phone")["ordered"].get<bool>());
            EXPECT_FALSE(active(std::string(kContent) + "_orderDeliveryTime"));
        }
        watchVideo();
        EXPECT_EQ(run("phone")["videos"], 1);
        EXPECT_FALSE(run("phone")["delivered"].get<bool>());
        watchVideo();
        EXPECT_TRUE(run("phone")["delivered"].get<bool>());
        EXPECT_EQ(pref("IPhone12PrizeItem"), 1);
        EXPECT_FALSE(active("//Iphone12View"));
    }
};

TEST_F(PhonePrize, OneSignInDayPerDateAndTheClockSetBackGrantsNone) {
    setDate("2026-06-01 10:00:00");
    openPhone();
    ASSERT_TRUE(interactable(get()));
    tap(get());
    EXPECT_EQ(run("phone")["claim"]["event"], "iP1");
    collectPieces();
    EXPECT_DOUBLE_EQ(cash("iPhone12"), 1);
    EXPECT_EQ(pref("signIphone"), 1);
    EXPECT_FALSE(interactable(get()));
    EXPECT_EQ(text(get() + "/Text").substr(0, 6), "23h59m");  // the count-down to the next day's claim
    closePhone();

    const std::pair<const char*, bool> opens[] = {
        {"2026-05-31 23:00:00", false}, {"2026-06-01 23:59:00", false}, {"2026-06-02 00:00:10", true}};
    for (const auto& [date, open] : opens) {
        setDate(date);
        openPhone();
        EXPECT_EQ(interactable(get()), open) << date;
        closePhone();
    }
    openPhone();
    tap(get());
    EXPECT_EQ(run("phone")["claim"]["event"], "iP2");
}

TEST_F(PhonePrize, LevelTasksOpenWithTheLevelReached) {
    run("pref set int index 9");  // level 10 reached in the target-score mode
    openPhone();
    EXPECT_TRUE(interactable(task(0)));
    EXPECT_TRUE(interactable(task(1)));
    EXPECT_FALSE(interactable(task(2)));
    EXPECT_EQ(text(std::string(kContent) + "Task2/TaskBar/Count"), "10/12");
    tap(task(1));
    EXPECT_EQ(run("phone")["claim"]["event"], "TaskiP2");
    collectPieces();
    EXPECT_EQ(pref("IPhoneTaskeOnClick1"), 1);
    EXPECT_FALSE(interactable(task(1)));
    closePhone();
    openPhone();
    EXPECT_FALSE(interactable(task(1)));
    EXPECT_TRUE(interactable(task(0)));
}

TEST_F(PhonePrize, DeliveredAfterTheVideosBeforeTheCountDownEnds) { orderAndDeliver(false); }

TEST_F(PhonePrize, VideosKeepCountingAfterTheCountDownEnds) { orderAndDeliver(true); }

// The shared cash-out configuration has no phone prize item: the prize stays out of sight.
// The server's ledger in a file, and every accepted answer held back past the module's 1 s wait.
class HeldPhoneOrder : public EngagementTest {
protected:
    HeldPhoneOrder() : EngagementTest(engagementConfig(), {"--db", db, "--hold-submit", "2500"}, 1.0) {}
    ~HeldPhoneOrder() override { std::filesystem::remove(db); }
    inline static const std::string db = (std::filesystem::temp_directory_path() /
                                          ("phone_ledger_" + std::to_string(::getpid()) + ".db")).string();
};

TEST_F(HeldPhoneOrder, AnOrderWhoseAnswerIsLostStartsItsDeliveryOnceAndARefundStopsItWithThePiecesBack) {
    QivNS::QivApi::AddCashWithType(QivNS::CoinRuleType::Fixed, "iPhone12", 3);
    openPhone();
    const std::string acquire = std::string(kContent) + "Balance/_acquireBtn";
    ASSERT_TRUE(interactable(acquire));
    tap(acquire);
    run("phone form player@example.com player-account");
    tap(std::string(kForm) + "/_all/_redeemBtn");
    EXPECT_FALSE(interactable(acquire)) << "one order at a time, from the moment it is sent";
    // The answer is lost; the settle path finds the order accepted and the delivery starts as if it had come.
    ASSERT_TRUE(waitFor([this] { return run("phone")["ordered"].get<bool>(); }));
    EXPECT_DOUBLE_EQ(cash("iPhone12"), 1) << "3 pieces taken, the order's own offer of 1 paid once";
    EXPECT_TRUE(active(std::string(kContent) + "_orderDeliveryTime"));
    EXPECT_FALSE(interactable(acquire));
    const auto requests = QivNS::QivApi::GetRedeemRequests();
    ASSERT_EQ(requests.size(), 1u);

    std::string errors;
    ASSERT_EQ(testing_support::RewardServerProcess::SetState(db, requests[0].reviewId, "rejected", errors), 0) << errors;
    QivNS::QivSdk::instance->settlement().Settle();  // as the next start would
    ASSERT_TRUE(waitFor([this] { return !run("phone")["ordered"].get<bool>(); }));
    EXPECT_DOUBLE_EQ(cash("iPhone12"), 3);
    EXPECT_FALSE(has("OrderDeliveryShowAD"));
    EXPECT_FALSE(active(std::string(kContent) + "_orderDeliveryTime"));
    EXPECT_TRUE(interactable(acquire));
}

class NoPhonePrize : public cashouttest::CashOutTest {};

TEST_F(NoPhonePrize, WithoutAPrizeItemThePhonePrizeIsHidden) {
    EXPECT_FALSE(run("find //Iphone12View")["activeInHierarchy"].get<bool>());
    EXPECT_FALSE(run("phone")["available"].get<bool>());
}

}  // namespace
}  // namespace engagementtest
