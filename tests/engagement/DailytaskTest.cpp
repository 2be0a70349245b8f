// The daily task board and the level-milestone board through the real game scene: targets per network date,
// claims spent only when collected, and milestones claimed once.
#include "tests/engagement/EngagementFixture.h"

namespace engagementtest {
namespace {

constexpr const char* kRows = "//Day_Panel/Content/Times/";

class DailyTasks : public EngagementTest {
protected:
    void reload() {
        engine.loadScene(1);
        frames(2);
    }
    void openBoard() {
        tap("//Day_btn");
        advance(0.6);
    }
};

TEST_F(DailyTasks, AFirstStartWritesTheDateAndTheFirstTargets) {
    EXPECT_TRUE(has("DailytaskDay"));
    EXPECT_TRUE(has("DailytaskDate"));
    const std::pair<const char*, int> targets[] = {{"MaxPass1", 10}, {"MaxPass2", 15}, {"MaxGood", 20},
                                                   {"MaxGreat", 15}, {"MaxAmazing", 10}, {"MaxUnbelieveable", 5}};
    for (const auto& [key, target] : targets) EXPECT_EQ(pref(key), target) << key;
    EXPECT_FALSE(active("//Day_btn/Marker"));
    openBoard();
    EXPECT_EQ(text(std::string(kRows) + "Time2/Slider/Count"), "0/10");
    EXPECT_FALSE(interactable(std::string(kRows) + "Time2/Button"));
}

TEST_F(DailyTasks, AReachedTaskIsSpentOnlyWhenItsRewardIsCollected) {
    run("pref set int Good 27");
    reload();
    EXPECT_TRUE(active("//Day_btn/Marker"));
    openBoard();
    const std::string row = std::string(kRows) + "Time10/";
    EXPECT_EQ(text(row + "Slider/Count"), "27/20");
    ASSERT_TRUE(interactable(row + "Button"));

    tap(row + "Button");
    ASSERT_TRUE(dialogOpen());
    advance(3.1);  // the close button shows after 3 s
    tap("//ReceiveView/_payPalReceive/_colseBtn0");
    advance(1);
    EXPECT_EQ(pref("Good"), 27);  // walked away: the progress stays
    EXPECT_EQ(pref("MaxGood"), 20);

    run("tap //AdInterstitialClose");  // closing the dialog shows an interstitial
    advance(0.5);
    tap(row + "Button");
    collect();
    EXPECT_EQ(pref("Good"), 7);
    EXPECT_EQ(pref("MaxGood"), 25);
    EXPECT_EQ(text(row + "Slider/Count"), "7/25");
    EXPECT_FALSE(interactable(row + "Button"));
    EXPECT_FALSE(active("//Day_btn/Marker"));
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
}

TEST_F(DailyTasks, ProgressBelongsToOneNetworkDate) {
    const struct {
        const char* date;
        bool reset;
    } starts[] = {
        {"2026-01-15 23:00:00", true},   // the fixture started on another date
        {"2026-01-15 23:59:00", false},  // the same date
        {"2026-02-15 08:00:00", true},   // the same day of the month, a month later
        {"2026-02-14 08:00:00", true},   // the clock set back
        {"2026-02-14 20:00:00", false},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.date);
        run("pref set int Great 3");
        run("pref set int MaxGreat 19");
        setDate(start.date);
        reload();
        EXPECT_EQ(pref("Great"), start.reset ? 0 : 3);
        EXPECT_EQ(pref("MaxGreat"), start.reset ? 15 : 19);
        EXPECT_EQ(run("pref get DailytaskDate")["value"], std::string(start.date).substr(0, 10));
    }
}

TEST_F(DailyTasks, MilestonesOfLevelsWonAreClaimedOnceEach) {
    run("pref set int PlumbrookLevel 12");
    tap("//OpenCashoutTaskView");
    advance(0.1);
    const std::string rows = "//CashoutTaskView/Box/Content/";
    EXPECT_TRUE(interactable(rows + "Task1/RedeemBtn"));
    EXPECT_TRUE(interactable(rows + "Task2/RedeemBtn"));
    EXPECT_FALSE(interactable(rows + "Task3/RedeemBtn"));
    tap(rows + "Task2/RedeemBtn");
    EXPECT_EQ(run("cashout")["receive"]["event"], "TaskPP2");
    collect();
    EXPECT_EQ(pref("TaskPP2"), 1);
    EXPECT_FALSE(interactable(rows + "Task2/RedeemBtn"));
    EXPECT_TRUE(interactable(rows + "Task1/RedeemBtn"));
    EXPECT_NEAR(cash("PayPal"), 0.5, 1e-9);
}

}  // namespace
}  // namespace engagementtest
