// The simulator on the shipped configuration and edited copies of it: the same output on any number of threads,
// payouts that scale with the money values, tiers and rules that cannot pay, and input it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "economy/EconomyRun.h"

namespace economy {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// A file that cannot be opened comes back as an empty string, not an error, because inserting from
// its buffer adds no characters. Two missing files would therefore compare equal, so a test that
// compares files this way must also look for known content.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a directory of its own, where edited configurations, profiles and reports are
// written. A test usually takes options(), points it at files made with write(), passes it to
// report(), then picks values out with figures() and currencyFigures(). Those two return
// references into the JSON they are given, so the report must be kept in a named variable for as
// long as they are used.
class EconomySimulator : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests that run in parallel processes
        // from writing to, or deleting, each other's files.
        _dir = fs::temp_directory_path() / ("brixel_economy_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Writing a name again replaces the earlier file. The unnamed stream is destroyed at the end
    // of its statement, so the text is flushed and the file closed before the path is handed out.
    std::string write(const std::string& name, const std::string& text) {
        const fs::path path = _dir / name;
        std::ofstream(path) << text;
        return path.string();
    }

    // Parses afresh on each call, so a test may edit its copy without affecting another's. The
    // ordered type keeps members in file order when the copy is dumped again.
    static ordered_json shipped() {
        return ordered_json::parse(readFile(fs::path(BRIXEL_SOURCE_DIR) / "rewardserver/default_config.json"));
    }

    // Returns a reference into the caller's configuration, so edits made through it show up in a
    // later config.dump(). An unknown name throws, which fails the test at once instead of letting
    // it run on an unedited configuration.
    static ordered_json& currency(ordered_json& config, const std::string& name) {
        for (auto& c : config["data"]["mulit_currency"])
            if (c["currency"] == name) return c;
        throw std::runtime_error("no currency " + name);
    }

    // Two small kinds of player, so the figures checked by hand run quickly; the shipped profiles when asked.
    EconomyOptions options(int players = 150, int days = 8, int threads = 2, bool shippedProfiles = false) {
        std::string error;
        // The seed is fixed, so two calls that differ only in the thread count describe the same
        // run.
        auto parsed = ParseEconomyOptions({"--players", std::to_string(players), "--days", std::to_string(days),
                                           "--threads", std::to_string(threads), "--seed", "7"},
                                          error);
        EXPECT_TRUE(parsed) << error;
        if (!shippedProfiles)
            parsed->profileFile = write("light.json", R"({"profiles": [
                {"name": "casual", "sessions_per_day": 1.5, "session_minutes": 6, "levels_per_session": 3,
                 "video_accept_share": 0.4, "redeem_videos_per_session": 3, "retention": [1, 0.5, 0.4]},
                {"name": "engaged", "sessions_per_day": 3, "session_minutes": 8, "levels_per_session": 4,
                 "video_accept_share": 0.8, "feature_share": 0.9, "redeem_videos_per_session": 12,
                 "retention": [1, 0.8, 0.7]}]})");
        return *parsed;
    }

    // Uses EXPECT because gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns one. On failure the error text is recorded and a null JSON value comes
    // back.
    ordered_json report(const EconomyOptions& o) {
        std::string error;
        auto built = BuildReport(o, error);
        EXPECT_TRUE(built) << error;
        return built ? *built : ordered_json{};
    }

    static const ordered_json& figures(const ordered_json& report, const std::string& profile) {
        for (const auto& p : report["profiles"])
            if (p["profile"] == profile) return p;
        throw std::runtime_error("no profile " + profile);
    }

    static const ordered_json& currencyFigures(const ordered_json& profile, const std::string& name) {
        for (const auto& c : profile["currencies"])
            if (c["currency"] == name) return c;
        throw std::runtime_error("no currency figures " + name);
    }

    fs::path _dir;
};

TEST_F(EconomySimulator, SameOutputOnOneThreadAndOnFour) {
    // The two runs differ only in thread count and output paths, so any difference in their output
    // comes from how the work was split.
    EconomyOptions one = options(70, 6, 1, true);
    EconomyOptions four = options(70, 6, 4, true);
    std::string error;
    std::ostringstream first, second;
    one.csvFile = (_dir / "one.csv").string();
    one.htmlFile = (_dir / "one.html").string();
    four.csvFile = (_dir / "four.csv").string();
    four.htmlFile = (_dir / "four.html").string();
    ASSERT_EQ(RunEconomy(one, first, error), 0) << error;
    ASSERT_EQ(RunEconomy(four, second, error), 0) << error;
    // Compares whole texts, so the order of entries and the formatting of numbers must match too,
    // not just the figures within a tolerance.
    EXPECT_EQ(first.str(), second.str());
    EXPECT_EQ(readFile(_dir / "one.csv"), readFile(_dir / "four.csv"));
    EXPECT_EQ(readFile(_dir / "one.html"), readFile(_dir / "four.html"));
    // Also proves that the files compared above were really written, since two unreadable ones
    // would have passed as equal.
    EXPECT_NE(readFile(_dir / "one.csv").find("casual,tiers.PayPal.0.reach.share,"), std::string::npos);
    const std::string html = readFile(_dir / "one.html");
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("PayPal: balance over days"), std::string::npos);
    // The figures are not empty: casual players of the shipped configuration earn and some ask to redeem.
    const ordered_json parsed = ordered_json::parse(first.str());
    const auto& casual = figures(parsed, "casual");
    EXPECT_GT(casual["videos_per_player"]["value"].get<double>(), 0);
    EXPECT_GT(casual["tiers"][0]["reach"]["share"]["value"].get<double>(), 0);
}

// Doubling every money value of PayPal (band bounds, fixed coins, tier values) makes every decision the same,
// so each PayPal payout figure doubles and the shares stay.
TEST_F(EconomySimulator, DoublingPayPalMoneyDoublesItsPayouts) {
    ordered_json config = shipped();
    ordered_json& paypal = currency(config, "PayPal");
    // The configuration holds money as text, so the result is text again. Seventeen significant
    // digits carry a double through text unchanged; the stream's default of six would round longer
    // values, and doubling would no longer be exact.
    auto twice = [](const std::string& text) {
        std::ostringstream out;
        out.precision(17);
        out << 2 * std::stod(text);
        return out.str();
    };
    // Each band is one string of comma-separated numbers, all of them money: "1,2.5" becomes
    // "2,5". The comma is added only once something has been collected, so none leads the list.
    for (auto& band : paypal["cash_rule"]["params"]) {
        std::string text = band.get<std::string>(), doubled;
        std::stringstream parts(text);
        for (std::string part; std::getline(parts, part, ',');) doubled += (doubled.empty() ? "" : ",") + twice(part);
        band = doubled;
    }
    for (auto& rule : paypal["pop_rules"])
        if (rule.contains("coin_num")) rule["coin_num"] = twice(rule["coin_num"].get<std::string>());
    for (auto& item : paypal["item_configs"]) item["value"] = twice(item["value"].get<std::string>());

    // Side by side on the same players and draws: the candidate's differences are the baseline's own figures.
    EconomyOptions o = options();
    // Only the comparison file is set, so the baseline stays the configuration that options()
    // leaves in place and the doubled copy is the candidate.
    o.compareFile = write("double.json", config.dump());
    const ordered_json compared = report(o);
    // One entry for each of the two light profiles.
    ASSERT_EQ(compared["comparison"].size(), 2u);
    for (const auto& entry : compared["comparison"]) {
        const std::string profile = entry["profile"].get<std::string>();
        SCOPED_TRACE(profile);
        // Wraps each side as a report with a single profile, so that figures() can search it like
        // a full one.
        const ordered_json a = {{"profiles", {entry["baseline"]}}}, b = {{"profiles", {entry["candidate"]}}};
        const auto& pa = currencyFigures(figures(a, profile), "PayPal");
        const auto& pb = currencyFigures(figures(b, profile), "PayPal");
        const auto& differences = currencyFigures(entry["difference"], "PayPal");
        const double paid = pa["payout_per_1000_installs"]["value"].get<double>();
        // The difference is candidate minus baseline, 2p - p = p. A baseline of 40 needs a
        // difference of 40, give or take 0.004.
        EXPECT_NEAR(differences["payout_per_1000_installs"]["value"].get<double>(), paid, 1e-4 * paid);
        // Without this, a simulator that paid nothing would satisfy all the doubling checks, as
        // twice 0 is 0.
        EXPECT_GT(pa["payout_per_1000_installs"]["value"].get<double>(), 0);
        // Every player decides the same on both: the paired differences of the shares are exactly 0.
        for (const auto& tier : entry["difference"]["tiers"])
            if (tier["currency"] == "PayPal" && tier.contains("redeemed")) {
                EXPECT_EQ(tier["redeemed"]["share"]["low"].get<double>(), 0);
                EXPECT_EQ(tier["redeemed"]["share"]["high"].get<double>(), 0);
            }
        for (const char* figure : {"payout_per_1000_installs", "payout_per_1000_videos"}) {
            const double was = pa[figure]["value"].get<double>();
            // The tolerance is relative above 1 and a flat 0.0001 below it, so a baseline of 0
            // still leaves room for rounding.
            EXPECT_NEAR(pb[figure]["value"].get<double>(), 2 * was, 1e-4 * std::max(1.0, was)) << figure;
        }
        const auto& ta = figures(a, profile)["tiers"];
        const auto& tb = figures(b, profile)["tiers"];
        // Pairs tiers by position, which works because doubling changed values but neither added,
        // removed nor reordered any item.
        for (std::size_t t = 0; t < ta.size(); ++t) {
            if (ta[t]["currency"] != "PayPal" || !ta[t].contains("redeemed")) continue;
            SCOPED_TRACE(ta[t]["name"].get<std::string>());
            EXPECT_EQ(ta[t]["redeemed"]["share"], tb[t]["redeemed"]["share"]);
            const double was = ta[t]["redeemed_value_per_1000_players"]["value"].get<double>();
            EXPECT_NEAR(tb[t]["redeemed_value_per_1000_players"]["value"].get<double>(), 2 * was, 1e-4 * std::max(1.0, was));
            const double held = ta[t]["expired_value_held_per_1000_players"]["value"].get<double>();
            EXPECT_NEAR(tb[t]["expired_value_held_per_1000_players"]["value"].get<double>(), 2 * held, 1e-4 * std::max(1.0, held));
        }
    }
}

// A tier whose video target cannot be met within the first phase is redeemed by no one, though players reach
// its value and ask for it; and rules that pass with a rate of 0 pay nothing at all.
TEST_F(EconomySimulator, UnreachableConditionAndRateZeroPayNothing) {
    ordered_json unreachable = shipped();
    // Overwrites every condition of the first Amazon item through the reference, so no original,
    // easier condition is left. Over the 8 simulated days the target would take 12500 videos a
    // day.
    for (auto& condition : currency(unreachable, "Amazon")["item_configs"][0]["item_conditions"])
        condition = {{"name", "show_ad_number"}, {"param", "100000"}, {"op", ">="}};
    EconomyOptions o = options();
    o.configFile = write("unreachable.json", unreachable.dump());
    const ordered_json withTarget = report(o);
    for (const char* profile : {"casual", "engaged"}) {
        const auto& amazon10 = figures(withTarget, profile)["tiers"];
        for (const auto& tier : amazon10) {
            if (tier["currency"] != "Amazon" || tier["tier"] != 0) continue;
            // Players must get as far as asking; otherwise the zeros below would only show that
            // nobody reached the tier.
            EXPECT_GT(tier["request"]["share"]["value"].get<double>(), 0) << profile;
            EXPECT_EQ(tier["redeemed"]["share"]["value"].get<double>(), 0) << profile;
            EXPECT_EQ(tier["redeemed_value_per_1000_players"]["value"].get<double>(), 0) << profile;
        }
    }

    ordered_json rateZero = shipped();
    // Every PayPal rule is changed, since a single one left as shipped could still pay and spoil
    // the zeros expected below.
    for (auto& rule : currency(rateZero, "PayPal")["pop_rules"]) {
        rule["name"] = "event_with_rate";
        rule["param"] = "0";
    }
    o.configFile = write("rate0.json", rateZero.dump());
    const ordered_json silent = report(o);
    for (const char* profile : {"casual", "engaged"}) {
        SCOPED_TRACE(profile);
        const auto& paypal = currencyFigures(figures(silent, profile), "PayPal");
        EXPECT_EQ(paypal["payout_per_1000_installs"]["value"].get<double>(), 0);
        // The 90th percentile on the last day is checked as well, so coins that were credited but
        // not paid out would show up here.
        EXPECT_EQ(paypal["balance_by_day"].back()["p90"]["value"].get<double>(), 0);
        for (const auto& tier : figures(silent, profile)["tiers"]) {
            // Tiers whose reach is not an object have no share to read and are passed over.
            if (tier["currency"] != "PayPal" || !tier["reach"].is_object()) continue;
            EXPECT_EQ(tier["reach"]["share"]["value"].get<double>(), 0);
        }
    }
}

TEST_F(EconomySimulator, BadInputIsRefusedWithExitStatusTwo) {
    // Each case spoils either the profile file or the configuration, and the message is a fragment
    // that must appear in the error, so a refusal for some other reason fails.
    const struct {
        const char* what;
        std::string profile;
        std::string config;
        const char* message;
    } cases[] = {
        {"negative rate", R"({"profiles": [{"name": "bad", "video_accept_share": -0.2}]})", "", "must not be negative"},
        {"share above one", R"({"profiles": [{"name": "bad", "feature_share": 1.5}]})", "", "between 0 and 1"},
        {"no profiles", R"({"profiles": []})", "", "non-empty"},
        {"unreadable configuration", "", "{ not json", "not a JSON object"},
        {"configuration with a missing member", "", R"({"isSuccess": true})", "missing \"data\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh options for each case keep a bad file from an earlier case out of the next one.
        EconomyOptions o = options(10, 2, 1);
        if (!c.profile.empty()) o.profileFile = write("profiles.json", c.profile);
        if (!c.config.empty()) o.configFile = write("config.json", c.config);
        std::string error;
        std::ostringstream out;
        EXPECT_EQ(RunEconomy(o, out, error), 2);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A refused run must leave the output stream untouched, so a caller reading it never gets
        // part of a report.
        EXPECT_TRUE(out.str().empty());
    }
    std::string error;
    // A bad value is refused during parsing, before any run, and the error has to name the option
    // at fault.
    EXPECT_FALSE(ParseEconomyOptions({"--players", "-5"}, error));
    EXPECT_NE(error.find("--players"), std::string::npos) << error;
    EXPECT_FALSE(ParseEconomyOptions({"--frobnicate", "1"}, error));
}

}  // namespace
}  // namespace economy
