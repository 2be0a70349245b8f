// Balances, active days and whether a tier can be bought.
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "reward/store/QivAchievementManager.h"
#include "reward/store/QivItem.h"

namespace QivNS {
namespace {

struct Module {
    engine::PreferenceStore prefs{""};
    QivStore store{prefs};
};

constexpr std::int64_t day1 = 1600000000;  // 2020-09-13 12:26:40 UTC
constexpr std::int64_t day1Later = day1 + 3600;
constexpr std::int64_t day2 = day1 + 86400;

TEST(QivAchievementManager, ActiveDaysCountDistinctServerDates) {
    struct Case {
        std::int64_t first, second;
        int activeDays;
    };
    for (const Case c : {Case{day1, day1Later, 1}, Case{day1, day2, 2}, Case{day1, day2 + 30 * 86400, 2}}) {
        Module module;
        {
            QivAchievementManager start{module.store};
            start.OnServerTime(c.first);
        }
        QivAchievementManager start{module.store};
        start.OnServerTime(c.second);
        EXPECT_EQ(start.GetActiveDay(), c.activeDays);
        EXPECT_EQ(start.GetOpenTimes(), 2);
        EXPECT_EQ(module.store.GetString(QivAchievementManager::LAST_DATE, ""),
                  c.activeDays == 1 ? "2020-09-13" : (c.second == day2 ? "2020-09-14" : "2020-10-14"));
    }
}

TEST(QivAchievementManager, FailedTimeRequestLeavesCountersAlone) {
    Module module;
    QivAchievementManager start{module.store};
    start.OnServerTimeError(0, "unreachable");
    EXPECT_EQ(start.GetActiveDay(), 0);
    EXPECT_EQ(start.GetOpenTimes(), 1);
}

TEST(QivAchievementManager, SubCashClampsTheRandomPartAtZero) {
    Module module;
    QivAchievementManager keeper{module.store};
    keeper.AddCashWithType(CoinRuleType::Rand, "PayPal", 0.5);
    keeper.AddCashWithType(CoinRuleType::Fixed, "PayPal", 0.5);
    EXPECT_EQ(keeper.GetRandCash("PayPal"), 0.5);
    keeper.SubCash("PayPal", 1.0);
    EXPECT_EQ(keeper.GetCash("PayPal"), 0);
    EXPECT_EQ(keeper.GetRandCash("PayPal"), 0);
}

TEST(QivAchievementManager, ReviewIdsAccumulateWithLeadingCommas) {
    Module module;
    QivAchievementManager keeper{module.store};
    keeper.SaveReviewID("r1");
    keeper.SaveReviewID("r2");
    EXPECT_EQ(module.store.GetString(QivAchievementManager::REVIEW_ID, ""), ",r1,r2");
}

TEST(QivItem, CanBuyNeedsTheBalanceAndEveryCondition) {
    struct Case {
        const char* what;
        double balance;
        const char* condition;  // nullptr: none
        int target;
        int videos;
        int tollgate;
        bool canBuy;
    };
    const Case cases[] = {
        {"just short of the value", 4.99, nullptr, 0, 0, 0, false},
        {"exactly the value", 5, nullptr, 0, 0, 0, true},
        {"short of the value, condition met", 4.99, "show_ad_number", 30, 30, 0, false},
        {"videos not yet counted", 5, "show_ad_number", 30, 29, 0, false},
        {"videos counted", 5, "show_ad_number", 30, 30, 0, true},
        {"condition on a counter that reads 0", 5, "cp_tollgate", 1, 0, 9, false},
        {"unknown condition name", 5, "no_such_counter", 1, 50, 0, false},
    };
    for (const Case& c : cases) {
        Module module;
        QivAchievementManager keeper{module.store};
        keeper.AddCashWithType(CoinRuleType::Fixed, "PayPal", c.balance);
        for (int i = 0; i < c.videos; ++i) keeper.IncShowAdNumber();
        keeper.SetTollgate(c.tollgate);
        QivItem item{"PayPal", "5$", 5, {}};
        if (c.condition) item.conditions.push_back({c.condition, c.target, "", ">="});
        EXPECT_EQ(item.CanBuy(keeper), c.canBuy) << c.what;
    }
}

}  // namespace
}  // namespace QivNS
