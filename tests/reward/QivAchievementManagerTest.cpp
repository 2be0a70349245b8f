// Balances, active days and whether a tier can be bought.
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "reward/rules/CanShowResult.h"
#include "reward/store/QivAchievementManager.h"
#include "reward/store/QivItem.h"

namespace QivNS {
namespace {

// Runs the achievement manager and the purchase check over a fresh preference store for each case.
// A restart is played by building a second manager over the same Module, so whatever it knows must
// have passed through the store. Some tests also read the raw text under the "QIV_" keys, which
// pins the saved format. prefs is declared before store because store is built from it.
struct Module {
    engine::PreferenceStore prefs{""};
    QivStore store{prefs};
};

constexpr std::int64_t day1 = 1600000000;  // 2020-09-13 12:26:40 UTC
// An hour later, at 13:26:40, is still the same UTC date; day2 is the same time on 2020-09-14.
constexpr std::int64_t day1Later = day1 + 3600;
constexpr std::int64_t day2 = day1 + 86400;

TEST(QivAchievementManager, ActiveDaysCountDistinctServerDates) {
    struct Case {
        std::int64_t first, second;
        int activeDays;
    };
    // The third case skips a month, from 2020-09-13 to 2020-10-14, and still gives 2: dates on
    // which the app was seen are counted, not the days between them.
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
    // The run counts as an opening even without a server time, while the active days wait for one.
    EXPECT_EQ(start.GetOpenTimes(), 1);
}

// The balance of 1.0 is half random and half fixed. Taking off 1.0 would bring the random part to
// 0.5 - 1.0 = -0.5, so it stops at 0.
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

// Promised credits, one slot key each: exact values after a restart, each paid once, freed slots reused, and
// the slot keys kept out of the registry a damaged save is judged by.
TEST(QivAchievementManager, PromisedCreditsSurviveARestartAndArePaidOnce) {
    Module module;
    // Returns the id of the new promise, which PayPromised takes later.
    const auto promise = [](QivAchievementManager& keeper, const char* currency, CoinRuleType type, double value) {
        return keeper.PromiseCash(CanShowResult::Success(currency, true, PickCondition::direct, type, value));
    };
    std::int64_t paidLater = 0;
    {
        QivAchievementManager keeper{module.store};
        // In binary, 0.1 + 0.2 is not quite 0.3, and 1e-7 vanishes in text with few decimals. Both
        // values come back exact only if they are saved with enough digits.
        promise(keeper, "PayPal", CoinRuleType::Fixed, 0.1 + 0.2);
        const std::int64_t landed = promise(keeper, "PayPal", CoinRuleType::Rand, 0.02);
        promise(keeper, "PayPal", CoinRuleType::Rand, 1e-7);
        paidLater = promise(keeper, "Amazon", CoinRuleType::Fixed, 1.0);
        EXPECT_TRUE(keeper.PayPromised(landed));
        EXPECT_DOUBLE_EQ(keeper.GetCash("PayPal"), 0.02);
    }
    // The saved text holds id, currency, random flag and value. Ids start at 1 and slots at 0, so
    // the fourth promise has id 4 in slot 3.
    EXPECT_EQ(module.prefs.getString("QIV_pending_credit_3"), "4 Amazon 0 1");
    // The default "missing" tells a slot that was emptied from a key that was never written.
    EXPECT_EQ(module.prefs.getString("QIV_pending_credit_1", "missing"), "") << "paid: its slot is free";
    EXPECT_EQ(module.prefs.getString("QIV_all_keys").find("pending"), std::string::npos);

    QivAchievementManager restarted{module.store};
    EXPECT_EQ(restarted.GetPendingCash("PayPal"), (0.1 + 0.2) + 1e-7);
    EXPECT_EQ(restarted.GetPendingRandCash("PayPal"), 1e-7);
    EXPECT_EQ(restarted.GetPendingCash("Amazon"), 1.0);
    EXPECT_TRUE(restarted.PayPromised(paidLater));
    EXPECT_FALSE(restarted.PayPromised(paidLater)) << "paid once";
    EXPECT_EQ(restarted.GetCash("Amazon"), 1.0);
    EXPECT_EQ(promise(restarted, "BTC", CoinRuleType::Fixed, 0.5), 5) << "ids go on from the last one";
    // Paying id 2 freed slot 1 and paying id 4 freed slot 3; the new credit takes the lower one,
    // while its id is not a reused one.
    EXPECT_EQ(module.prefs.getString("QIV_pending_credit_1"), "5 BTC 0 0.5") << "the first free slot";
    // The three left are the two PayPal credits and the BTC one.
    EXPECT_EQ(restarted.PayAllPromised(), 3);
    EXPECT_EQ(QivAchievementManager{module.store}.GetPendingCash("PayPal"), 0);
}

// The list an earlier version kept as one text is taken over once; unreadable slots are dropped, not paid.
TEST(QivAchievementManager, AnEarlierVersionsPendingListIsTakenOverOnce) {
    Module module;
    // The third entry has a text id and no currency, so it is skipped without losing the two good
    // ones.
    module.store.SetString("pending_credits", R"([{"currency":"BTC","id":9,"rand":true,"value":0.5},)"
                                              R"({"currency":"PayPal","id":12,"rand":false,"value":0.25},{"id":"x"}])");
    // A key whose ending is no slot number must not upset the reading of the real slots.
    module.prefs.setString("QIV_pending_credit_x", "a stray key");
    module.prefs.setString("QIV_pending_credit_4", "not a credit");
    {
        QivAchievementManager keeper{module.store};
        EXPECT_EQ(keeper.GetPendingRandCash("BTC"), 0.5);
        EXPECT_EQ(keeper.GetPendingCash("PayPal"), 0.25);
    }
    EXPECT_EQ(module.prefs.getString("QIV_pending_credits", "gone"), "") << "left empty: the registry lists it";
    EXPECT_EQ(module.prefs.getString("QIV_pending_credit_4", "gone"), "") << "an unreadable credit is dropped";
    QivAchievementManager restarted{module.store};
    // Taking the list over again would make this 1.0.
    EXPECT_EQ(restarted.GetPendingCash("BTC"), 0.5) << "not taken over twice";
    EXPECT_EQ(restarted.PayAllPromised(), 2);
    EXPECT_EQ(restarted.GetCash("PayPal"), 0.25);
}

// The balance must reach the item's value, with 5 enough and 4.99 not, and the condition must hold
// too. A condition name the manager does not know counts as not met, so a misspelt one blocks the
// purchase instead of opening it.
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
        // The counter has no setter here, so it is raised one video at a time: 29 calls fall short
        // of the target of 30.
        for (int i = 0; i < c.videos; ++i) keeper.IncShowAdNumber();
        keeper.SetTollgate(c.tollgate);
        QivItem item{"PayPal", "5$", 5, {}};
        // Without a condition the list stays empty and the balance alone decides.
        if (c.condition) item.conditions.push_back({c.condition, c.target, "", ">="});
        EXPECT_EQ(item.CanBuy(keeper), c.canBuy) << c.what;
    }
}

}  // namespace
}  // namespace QivNS
