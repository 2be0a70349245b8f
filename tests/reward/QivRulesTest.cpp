// Decision rules: band selection, coin values and the three pacing kinds.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "reward/rules/ConfigParser.h"
#include "reward/rules/QivPopManager.h"

namespace QivNS {
namespace {

// Declaration order matters here: store is built on prefs, keeper on store and context on keeper
// and random, so each must exist before the next one. The clock lambda captures this, so a copied
// or moved Rules would leave its context reading the clock of the old object.
struct Rules {
    engine::PreferenceStore prefs{""};
    QivStore store{prefs};
    QivAchievementManager keeper{store};
    engine::Random random{42};
    // The tests' clock. The lambda below reads it at each call, so assigning a new value between
    // two queries moves time on without rebuilding the manager.
    std::int64_t now = 1000;
    QivRuleContext context{keeper, random, [this] { return now; }};

    // The currency is fixed to PayPal; a test that needs another one overwrites the field
    // afterwards, as the "Amazon" entry further down does.
    static CurrencyConfig currency(std::string cashRuleName, std::vector<std::string> bands,
                                   std::vector<PopRule> rules) {
        CurrencyConfig config;
        config.currency = "PayPal";
        config.isFloat = true;
        config.cashRule = {std::move(cashRuleName), std::move(bands)};
        config.popRules = std::move(rules);
        return config;
    }
    // The meaning of param depends on the pacing kind in name: a percentage for event_with_rate,
    // the number of queries refused after an offer for event_with_interval, seconds for
    // event_with_cooldown. The event is always FlyPP, and coinNum is filled in only for fixed_coin
    // rules.
    static PopRule rule(std::string name, std::string param, std::string coinRule = "rand_coin",
                        std::string coinNum = "") {
        return {std::move(name), PickCondition::direct, std::move(param), "FlyPP", std::move(coinRule),
                std::move(coinNum)};
    }
    // The manager works through this object's context, so the Rules must outlive the manager it
    // returns.
    CurrencyPopManager manager(CurrencyConfig config) { return CurrencyPopManager(context, std::move(config)); }
};

// Each band reads "minimum balance,randMin,randMax". A balance of 20 is past the minimum of 10 but
// short of 50, so it draws between 0.01 and 0.05. Higher balances earn smaller coins.
const std::vector<std::string> threeBands = {"0,0.1,0.5", "10,0.01,0.05", "50,0.001,0.002"};

TEST(CashRule, PicksTheBandOfTheEarnedAmount) {
    struct Case {
        double balance;
        double randMin, randMax;
    };
    // The edges are what count: 10 already belongs to the band that starts at 10, 49.99 still
    // does, and the last band has no upper end, so 80 falls into it.
    for (const Case c : {Case{3, 0.1, 0.5}, Case{10, 0.01, 0.05}, Case{49.99, 0.01, 0.05}, Case{80, 0.001, 0.002}}) {
        Rules rules;
        rules.keeper.AddCashWithType(CoinRuleType::Fixed, "PayPal", c.balance);
        const auto cashRule = ConfigParser::ParseCashRule(rules.context, "PayPal", {"cost_total", threeBands});
        const ValueLimit limit = cashRule->GetNextValueLimit();
        EXPECT_EQ(limit.cashRuleManagerType, CashRuleManagerType::CostTotalCashRule) << c.balance;
        EXPECT_EQ(limit.minLimit, c.randMin) << c.balance;
        EXPECT_EQ(limit.maxLimit, c.randMax) << c.balance;
    }
}

// Nothing has been earned, so the balance of 0 is below even the first minimum of 5. The first
// band still answers, with 1 to 2, instead of the query failing.
TEST(CashRule, BandZeroServesBalancesBelowItsOwnMinimum) {
    Rules rules;
    const auto cashRule = ConfigParser::ParseCashRule(rules.context, "PayPal", {"cost_total", {"5,1,2", "10,3,4"}});
    EXPECT_EQ(cashRule->GetNextValueLimit().maxLimit, 2);
}

// The total of 92 would reach the band of 50 and give a maximum of 0.002. Judged by the random 12
// alone, the band of 10 applies and the maximum is 0.05.
TEST(CashRule, RandomPartOnlyJudgesByRandomEarnings) {
    Rules rules;
    rules.keeper.AddCashWithType(CoinRuleType::Fixed, "PayPal", 80);
    rules.keeper.AddCashWithType(CoinRuleType::Rand, "PayPal", 12);
    const auto cashRule = ConfigParser::ParseCashRule(rules.context, "PayPal", {"rand_cost_total", threeBands});
    const ValueLimit limit = cashRule->GetNextValueLimit();
    EXPECT_EQ(limit.cashRuleManagerType, CashRuleManagerType::RandCostTotalCashRule);
    EXPECT_EQ(limit.maxLimit, 0.05);
}

// The operator sees each change of band, not a line per query; an unknown event reads no balance at all.
TEST(CashRule, CreditsStillPendingCountTowardsTheBand) {
    struct Case {
        const char* rule;
        double balance;        // earned through random coins when the rule judges by the random part
        double pending;        // promised, still flying
        CoinRuleType pendingType;
        double randMax;
    };
    // The pairs sit on the band edges: 3 + 6.99 = 9.99 stays in the first band, while 49 + 1 = 50
    // reaches the third. The two middle rand_cost_total cases differ only in the type of the
    // pending credit, so the type alone decides whether it counts.
    const Case cases[] = {
        {"cost_total", 3, 7, CoinRuleType::Fixed, 0.05},          // 3 + 7 reaches the band of 10
        {"cost_total", 3, 6.99, CoinRuleType::Rand, 0.5},
        {"rand_cost_total", 3, 7, CoinRuleType::Rand, 0.05},
        {"rand_cost_total", 3, 7, CoinRuleType::Fixed, 0.5},      // fixed credits never count in the random part
        {"cost_total", 49, 1, CoinRuleType::Rand, 0.002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.pending));
        Rules rules;
        // The balance is credited as random coins so that it counts under both rules; a fixed
        // credit would be left out by rand_cost_total.
        rules.keeper.AddCashWithType(CoinRuleType::Rand, "PayPal", c.balance);
        CanShowResult promised = CanShowResult::Success("PayPal", true, PickCondition::direct, c.pendingType, c.pending);
        // A promise returns a positive id, which is the handle that PayPromised later needs to
        // turn the pending amount into balance.
        const std::int64_t id = rules.keeper.PromiseCash(promised);
        ASSERT_GT(id, 0);
        const auto cashRule = ConfigParser::ParseCashRule(rules.context, "PayPal", {c.rule, threeBands});
        EXPECT_EQ(cashRule->GetNextValueLimit().maxLimit, c.randMax);
        EXPECT_DOUBLE_EQ(rules.keeper.GetCash("PayPal"), c.balance) << "promised is not paid";
        EXPECT_TRUE(rules.keeper.PayPromised(id));
        // The id is used up by the first payment. The balance check that follows would show
        // c.pending added twice if a repeated call paid again.
        EXPECT_FALSE(rules.keeper.PayPromised(id)) << "paid once";
        EXPECT_DOUBLE_EQ(rules.keeper.GetCash("PayPal"), c.balance + c.pending);
        EXPECT_DOUBLE_EQ(rules.keeper.GetPendingCash("PayPal"), 0);
        // Paying moves the amount from pending to earned, so the judged sum stays the same: 3 + 7
        // is 10 before and after. The band must not jump at the moment a flying coin lands.
        EXPECT_EQ(cashRule->GetNextValueLimit().maxLimit, c.randMax) << "the same band once it has landed";
    }
}

// Four lines are expected from six queries: a judge line and a pick line for the first FlyPP
// query, and another pair once the credit of 20 moves the balance to the band of 10. Repeats
// within a band and the unknown event add nothing.
TEST(CashRule, TheBandIsLoggedWhenItChanges) {
    std::vector<std::string> lines;
    const int observer = engine::Log::addObserver([&](const std::string& line) {
        if (line.find("pick ") != std::string::npos || line.find("judge value") != std::string::npos) lines.push_back(line);
    });
    Rules rules;
    auto manager = rules.manager(Rules::currency("cost_total", threeBands, {Rules::rule("event_with_rate", "100")}));
    for (int i = 0; i < 3; ++i) manager.ShowCollectWithEvent("FlyPP");
    manager.ShowCollectWithEvent("NoSuchEvent");
    rules.keeper.AddCashWithType(CoinRuleType::Fixed, "PayPal", 20);
    manager.ShowCollectWithEvent("FlyPP");
    manager.ShowCollectWithEvent("FlyPP");
    // The observer writes into the local vector lines, so it has to go before the assertions: a
    // failing ASSERT_EQ returns from the test at once and would leave it registered with a
    // dangling reference.
    engine::Log::removeObserver(observer);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("getting judge value total:"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("pick CostTotalCashRule params amount:0[0.1,0.5]"), std::string::npos) << lines[1];
    EXPECT_NE(lines[3].find("pick CostTotalCashRule params amount:10[0.01,0.05]"), std::string::npos) << lines[3];
}

TEST(CashRule, UnusableCashRulesGiveNoManagerAndFailTheQuery) {
    // Two ways to be unusable: a rule name the parser does not know, and a known name without a
    // single band. The parser answers both with a null pointer, and the manager can still be
    // built; it then refuses the query with a reason.
    for (const CashRule& cashRule : {CashRule{"cost_per_level", threeBands}, CashRule{"cost_total", {}}}) {
        Rules rules;
        EXPECT_EQ(ConfigParser::ParseCashRule(rules.context, "PayPal", cashRule), nullptr);
        auto manager = rules.manager(Rules::currency(cashRule.name, cashRule.rules, {Rules::rule("event_with_rate", "100")}));
        const CanShowResult result = manager.ShowCollectWithEvent("FlyPP");
        EXPECT_FALSE(result.canShow);
        EXPECT_EQ(result.reason, "no usable cash rule for currency PayPal");
    }
}

TEST(CoinRule, RandomAmountsStayInsideTheBand) {
    Rules rules;
    auto coin = ConfigParser::ParseCoinRule(rules.context, Rules::rule("event_with_rate", "100"));
    EXPECT_EQ(coin->GetCoinRuleType(), CoinRuleType::Rand);
    for (int i = 0; i < 200; ++i) {
        // The range is half open: 0.1 may be drawn, 0.5 may not.
        const double value = coin->GetValue({CashRuleManagerType::CostTotalCashRule, 0.1, 0.5});
        EXPECT_GE(value, 0.1);
        EXPECT_LT(value, 0.5);
    }
}

TEST(CoinRule, FixedAmountsFollowTheBandKind) {
    struct Case {
        CashRuleManagerType type;
        double fixed, randMax, expected;
    };
    // Under CostTotalCashRule a fixed amount must lie strictly below the band's maximum, so 0.1
    // against 0.1 already gives -1, the mark for a refused value. RandCostTotalCashRule pays 0.2
    // against a maximum of 0.1 unchanged. With Unknow even an amount below the maximum is refused.
    const Case cases[] = {
        {CashRuleManagerType::CostTotalCashRule, 0.2, 0.1, -1},
        {CashRuleManagerType::CostTotalCashRule, 0.1, 0.1, -1},
        {CashRuleManagerType::CostTotalCashRule, 0.05, 0.1, 0.05},
        {CashRuleManagerType::RandCostTotalCashRule, 0.2, 0.1, 0.2},
        {CashRuleManagerType::Unknow, 0.05, 0.1, -1},
    };
    Rules rules;
    for (const Case& c : cases) {
        auto coin = ConfigParser::ParseCoinRule(
            rules.context, Rules::rule("event_with_rate", "100", "fixed_coin", std::to_string(c.fixed)));
        EXPECT_EQ(coin->GetCoinRuleType(), CoinRuleType::Fixed);
        EXPECT_EQ(coin->GetValue({c.type, 0, c.randMax}), c.expected);
    }
}

TEST(EventPopManager, AFixedCoinAboveTheBandIsBlockedByValue) {
    Rules rules;
    auto manager = rules.manager(
        Rules::currency("cost_total", {"0,0.01,0.1"}, {Rules::rule("event_with_rate", "100", "fixed_coin", "0.2")}));
    const CanShowResult result = manager.ShowCollectWithEvent("FlyPP");
    EXPECT_FALSE(result.canShow);
    EXPECT_EQ(result.reason, "block by value -1");
    // The -1 shows up in the reason only; the amount of a refused result stays 0, so no caller
    // finds a negative sum there.
    EXPECT_EQ(result.value, 0);
}

TEST(EventPopManager, AnOfferCarriesItsCurrencyPickConditionAndType) {
    Rules rules;
    PopRule rule = Rules::rule("event_with_rate", "100", "fixed_coin", "0.05");
    // Differs from the direct that the helper sets, so the check below proves the condition was
    // carried over from the rule.
    rule.pickCondition = PickCondition::doubleRule;
    auto manager = rules.manager(Rules::currency("cost_total", {"0,0.01,0.1"}, {rule}));
    const CanShowResult result = manager.ShowCollectWithEvent("FlyPP");
    ASSERT_TRUE(result.canShow);
    EXPECT_EQ(result.currency, "PayPal");
    EXPECT_TRUE(result.isFloat);
    EXPECT_EQ(result.pickCondition, PickCondition::doubleRule);
    EXPECT_EQ(result.coinRuleType, CoinRuleType::Fixed);
    EXPECT_EQ(result.value, 0.05);
    EXPECT_EQ(manager.ShowCollectWithEvent("GiftPP").reason, "not found this event pop manager");
}

TEST(EventWithRate, PassesWithTheConfiguredChance) {
    struct Case {
        const char* rate;
        int minPassed, maxPassed;
    };
    // A rate of 30 should pass about 300 of 1000 queries; the margin of 50 on either side leaves
    // room for chance. Rates 0 and 100 have no margin, since they must refuse or pass without
    // exception.
    for (const Case c : {Case{"0", 0, 0}, Case{"100", 1000, 1000}, Case{"30", 250, 350}}) {
        Rules rules;
        auto manager = rules.manager(Rules::currency("cost_total", {"0,0.1,0.5"}, {Rules::rule("event_with_rate", c.rate)}));
        int passed = 0;
        for (int i = 0; i < 1000; ++i) {
            const CanShowResult result = manager.ShowCollectWithEvent("FlyPP");
            if (result.canShow)
                ++passed;
            else
                EXPECT_TRUE(result.reason.text().starts_with("block by rate ")) << result.reason;
        }
        EXPECT_GE(passed, c.minPassed) << c.rate;
        EXPECT_LE(passed, c.maxPassed) << c.rate;
    }
}

TEST(EventWithInterval, OffersThenRefusesTheNextIntervalQueries) {
    Rules rules;
    auto manager = rules.manager(Rules::currency("cost_total", {"0,0.1,0.5"}, {Rules::rule("event_with_interval", "2")}));
    std::string pattern;
    for (int i = 0; i < 9; ++i) pattern += manager.ShowCollectWithEvent("FlyPP").canShow ? 'Y' : 'n';
    // An interval of 2 gives a cycle of three queries: one offer, then two refusals.
    EXPECT_EQ(pattern, "YnnYnnYnn");
}

// The refused value leaves the counter at a point it cannot come back from, because it keeps
// falling: the second query reports -1, the five in the loop take it on to -6, and the eighth
// reports -7.
TEST(EventWithInterval, AValueFailureBlocksTheEventForTheRestOfTheRun) {
    Rules rules;
    auto manager = rules.manager(Rules::currency(
        "cost_total", {"0,0.01,0.1"}, {Rules::rule("event_with_interval", "2", "fixed_coin", "0.2")}));
    EXPECT_EQ(manager.ShowCollectWithEvent("FlyPP").reason, "block by value -1");
    EXPECT_EQ(manager.ShowCollectWithEvent("FlyPP").reason, "block by interval -1");
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(manager.ShowCollectWithEvent("FlyPP").canShow);
    EXPECT_EQ(manager.ShowCollectWithEvent("FlyPP").reason, "block by interval -7");
}

TEST(EventWithCoolDown, RefusesForIntervalSecondsAfterAnOffer) {
    Rules rules;
    auto manager = rules.manager(Rules::currency("cost_total", {"0,0.1,0.5"}, {Rules::rule("event_with_cooldown", "60")}));
    rules.now = 1000;
    EXPECT_TRUE(manager.ShowCollectWithEvent("FlyPP").canShow);
    rules.now = 1060;
    // The limit is inclusive: exactly 60 seconds after the offer at 1000 is still too early, and
    // 1061 is the first second that passes. The reason lists the cool-down, the time of the last
    // offer and the current time.
    EXPECT_EQ(manager.ShowCollectWithEvent("FlyPP").reason, "block by time 60 1000 1060");
    rules.now = 1061;
    EXPECT_TRUE(manager.ShowCollectWithEvent("FlyPP").canShow);
    // The offer at 1061 started a new wait, so 1100 is only 39 seconds into it.
    rules.now = 1100;
    EXPECT_FALSE(manager.ShowCollectWithEvent("FlyPP").canShow);
}

TEST(QivPopManager, RoutesByCurrencyAndSkipsUnknownPacingKinds) {
    Rules rules;
    QivConfig config;
    config.isSuccess = true;
    config.currencyMap.push_back(Rules::currency(
        "cost_total", {"0,0.1,0.5"}, {Rules::rule("event_with_rate", "100"), Rules::rule("event_every_day", "1")}));
    QivPopManager pop{rules.context, config};
    // Both rules name FlyPP, yet one event manager results and it still offers: the unknown kind
    // is dropped without spoiling the known one.
    EXPECT_EQ(pop.popManagers.at("PayPal").eventPopManagers.size(), 1u);
    EXPECT_TRUE(pop.ShowCollectWithEvent("PayPal", "FlyPP").canShow);
    EXPECT_EQ(pop.ShowCollectWithEvent("Amazon", "FlyAm").reason, "not find this currency Amazon");
}

TEST(QivPopManager, RulesStartedAfreshStartTheirPacingOverAndReadOnlyTheirNewContext) {
    Rules first;
    PopRule coolDown = Rules::rule("event_with_cooldown", "60");
    // A separate event keeps the cool-down and the interval count apart, so each can be followed
    // on its own through the restart.
    coolDown.eventName = "FlyAm";
    QivConfig config;
    config.isSuccess = true;
    config.currencyMap.push_back(
        Rules::currency("cost_total", threeBands, {Rules::rule("event_with_interval", "2"), coolDown}));
    CurrencyConfig broken = Rules::currency("no_such_rule", threeBands, {Rules::rule("event_with_interval", "2")});
    broken.currency = "Amazon";
    config.currencyMap.push_back(broken);
    QivPopManager pop{first.context, config};
    EXPECT_TRUE(pop.ShowCollectWithEvent("PayPal", "FlyPP").canShow);
    // This leaves the interval in the middle of its count, with one more refusal due. Only a count
    // that starts over can offer on the first query after StartAfresh.
    EXPECT_FALSE(pop.ShowCollectWithEvent("PayPal", "FlyPP").canShow);
    EXPECT_TRUE(pop.ShowCollectWithEvent("PayPal", "FlyAm").canShow);
    first.now = 1030;
    EXPECT_EQ(pop.ShowCollectWithEvent("PayPal", "FlyAm").reason, "block by time 60 1000 1030");

    // The next start, of a second player: its own balance (the middle band), clock and random source. The
    // first player's are gone by then, as an old keeper is at a new start.
    Rules second;
    second.keeper.AddCashWithType(CoinRuleType::Fixed, "PayPal", 20);
    second.now = 1061;
    pop.StartAfresh(second.context);
    first.keeper.AddCashWithType(CoinRuleType::Fixed, "PayPal", 80);  // would pick the third band
    first.now = 5000;
    const CanShowResult offer = pop.ShowCollectWithEvent("PayPal", "FlyPP");
    ASSERT_TRUE(offer.canShow) << offer.reason;
    EXPECT_GE(offer.value, 0.01);
    EXPECT_LT(offer.value, 0.05);
    EXPECT_TRUE(pop.ShowCollectWithEvent("PayPal", "FlyAm").canShow);
    // Both times read 1061, the second player's clock; the first one, now at 5000, is no longer
    // consulted.
    EXPECT_EQ(pop.ShowCollectWithEvent("PayPal", "FlyAm").reason, "block by time 60 1061 1061");
    // A currency without a usable cash rule stays refused after the restart.
    EXPECT_TRUE(pop.ShowCollectWithEvent("Amazon", "FlyPP").reason.text().starts_with("no usable cash rule"));

    // The interval's count starts over: offered at once above, then refused twice; and so after every start.
    std::string pacing;
    // The offer checked above was the first query of this cycle, so the four here give n, n, Y, n.
    // The next StartAfresh again cuts a cycle short, and the following four begin with an offer:
    // Y, n, n, Y.
    for (int i = 0; i < 4; ++i) pacing += pop.ShowCollectWithEvent("PayPal", "FlyPP").canShow ? 'Y' : 'n';
    pop.StartAfresh(second.context);
    for (int i = 0; i < 4; ++i) pacing += pop.ShowCollectWithEvent("PayPal", "FlyPP").canShow ? 'Y' : 'n';
    EXPECT_EQ(pacing, "nnYnYnnY");
}

}  // namespace
}  // namespace QivNS
