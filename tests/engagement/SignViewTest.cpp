// The sign-in panel through the real scene: one PayPal claim per network date, the streak across month and year
// ends, missed days, a clock set back, the video claim, and the online-time claims.
#include "tests/engagement/EngagementFixture.h"

namespace engagementtest {
namespace {

constexpr const char* kPanel = "//SignView/_all/";

class SignIn : public EngagementTest {
protected:
    void openSign() {
        tap("//OpenSignView");
        advance(0.5);
    }
    void closeSign() {
        tap(std::string(kPanel) + "_colseBtn");
        advance(0.5);
    }
    bool claimShown() { return active(std::string(kPanel) + "_claimBtn"); }
};

TEST_F(SignIn, OneClaimPerNetworkDateAcrossMonthAndYearEndsAndNoneForADateBeforeTheLast) {
    const struct {
        const char* date;
        bool claimable;
        int index;  // days claimed after the visit
    } visits[] = {
        {"2026-12-30 09:00:00", true, 1},   // first visit
        {"2026-12-30 22:00:00", false, 1},  // the same date again
        {"2026-12-31 08:00:00", true, 2},
        {"2027-01-01 00:05:00", true, 3},   // across the year end
        {"2026-12-31 12:00:00", false, 3},  // the clock set back a day
        {"2027-01-02 10:00:00", true, 4},
        {"2027-01-31 10:00:00", true, 1},   // days missed: the streak starts over
        {"2027-02-01 10:00:00", true, 2},   // across the month end
    };
    double paid = 0;
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.date);
        setDate(visit.date);
        openSign();
        ASSERT_EQ(claimShown(), visit.claimable);
        if (visit.claimable) {
            tap(std::string(kPanel) + "_claimBtn");
            ASSERT_TRUE(dialogOpen());
            collect();
            paid += 0.5;
            EXPECT_FALSE(claimShown());
            EXPECT_TRUE(active(std::string(kPanel) + "_signBtns" + std::to_string(visit.index - 1) + "/_locks" +
                               std::to_string(visit.index - 1)));
        }
        EXPECT_EQ(pref("SignViewDayIndex"), visit.index);
        EXPECT_NEAR(cash("PayPal"), paid, 1e-9);
        closeSign();
    }
}

TEST_F(SignIn, AMissedDayForgetsTheLastClaimUntilTheNextAndAFullWeekStartsOverNextDay) {
    setDate("2026-03-10 09:00:00");
    run("pref set int SignViewDayIndex 2");
    run("pref set string SignViewDay \"2026-03-07 09:00:00\"");
    openSign();
    EXPECT_FALSE(has("SignViewDay"));
    EXPECT_EQ(pref("SignViewDayIndex"), 0);
    EXPECT_TRUE(interactable(std::string(kPanel) + "_signBtns0"));
    EXPECT_FALSE(active(std::string(kPanel) + "_signBtns1/_locks1"));
    closeSign();

    run("pref set int SignViewDayIndex 7");
    run("pref set string SignViewDay \"2026-03-09 21:00:00\"");
    openSign();
    EXPECT_EQ(pref("SignViewDayIndex"), 0);
    tap(std::string(kPanel) + "_claimBtn");
    collect();
    EXPECT_EQ(pref("SignViewDayIndex"), 1);
}

TEST_F(SignIn, TheVideoClaimPaysOnlyAfterAWatchedVideo) {
    const struct {
        const char* video;
        int index;
    } cases[] = {{"skip", 0}, {"noad", 0}, {"reward", 1}};
    setDate("2026-05-01 09:00:00");
    openSign();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video);
        run(std::string("ads next ") + c.video);
        tap(std::string(kPanel) + "_claimADBtn");
        advance(6);  // a missing video is retried once, 5 s later
        if (dialogOpen()) collect();
        EXPECT_EQ(pref("SignViewDayIndex"), c.index);
        EXPECT_EQ(claimShown(), c.index == 0);
    }
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
}

TEST_F(SignIn, OnlineTimeMakesAnAmazonRewardClaimableEveryFiveMinutes) {
    openSign();
    const std::string claim = std::string(kPanel) + "_amClaimBtn";
    advance(290);
    EXPECT_FALSE(active(claim));
    advance(12);
    ASSERT_TRUE(active(claim));
    tap(claim);
    collect();
    EXPECT_NEAR(cash("Amazon"), 0.25, 1e-9);
    EXPECT_EQ(pref("AMClaimIndex"), 1);
    EXPECT_FALSE(active(claim));  // the next one is due at 10 minutes
    advance(300);
    ASSERT_TRUE(active(claim));
    tap(claim);
    collect();
    EXPECT_EQ(pref("AMClaimIndex"), 2);
    EXPECT_NEAR(cash("Amazon"), 0.5, 1e-9);
}

}  // namespace
}  // namespace engagementtest
