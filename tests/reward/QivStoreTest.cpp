// Module store: key registry, number texts and balances that read back across starts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "reward/store/QivNumberText.h"
#include "reward/store/QivStore.h"

namespace QivNS {
namespace {

// The registry under ALL_KEYS is one text of "fullKey#type," entries in the order of first
// writing. An integer is listed as type 1 and a double as type 4. AddDouble on a listed key adds
// no second entry.
TEST(QivStore, GetAllListsIntegerAndDoubleUnderFullKeys) {
    engine::PreferenceStore prefs{""};
    QivStore store{prefs};
    store.SetInt("open_times", 2);
    store.SetDouble("cash_amount_PayPal", 0.1);
    store.AddDouble("cash_amount_PayPal", 0.2);

    const auto all = store.GetAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.at("QIV_open_times"), "2");
    // The expected text comes from the same sum, 0.30000000000000004, so a store that rounded to
    // 0.3 would fail here.
    EXPECT_EQ(all.at("QIV_cash_amount_PayPal"), FormatDouble(0.1 + 0.2));
    EXPECT_EQ(prefs.getString(QivStore::ALL_KEYS), "QIV_open_times#1,QIV_cash_amount_PayPal#4,");
}

// The order of the writes matters: once "QIV_x_QIV_a#1," is stored, its tail equals the entry for
// "a". A plain substring search would take "a" as listed already and leave it out of GetAll. The
// second write of "a" checks the opposite error, a duplicate entry.
TEST(QivStore, RegistryMatchesWholeEntriesOnly) {
    engine::PreferenceStore prefs{""};
    QivStore store{prefs};
    store.SetInt("x_QIV_a", 1);
    store.SetInt("a", 2);
    store.SetInt("a", 3);
    EXPECT_EQ(prefs.getString(QivStore::ALL_KEYS), "QIV_x_QIV_a#1,QIV_a#1,");
    EXPECT_EQ(store.GetAll().at("QIV_a"), "3");
}

TEST(QivStore, MissingAndUnreadableDoublesReadAsTheDefault) {
    engine::PreferenceStore prefs{""};
    QivStore store{prefs};
    EXPECT_EQ(store.GetDouble("cash_amount_BTC", 0), 0);
    // Writing through prefs takes the full key, since the QIV_ prefix is added by the store, not
    // by the preferences.
    prefs.setString("QIV_cash_amount_BTC", "garbage");
    EXPECT_EQ(store.GetDouble("cash_amount_BTC", 1.5), 1.5);
}

TEST(QivStore, ReadsACommaDecimalAndKeepsOtherUnreadableTextBeforeItIsOverwritten) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // One comma may stand for the decimal point, with spaces around the number. Two commas, or a
    // comma together with a point, are ambiguous and stay unreadable. "1,5e400" has a valid form
    // but overflows a double, so it is unreadable too.
    const Case cases[] = {{"1,5", 1.5},        {" 2,25 ", 2.25},      {" 3.5 ", 3.5},         {"-0,5", -0.5},
                          {"1,5,0", {}},       {"1.234,5", {}},       {"abc", {}},            {"", {}},
                          {",", {}},           {"1,5e400", {}}};
    for (const Case& c : cases) {
        engine::PreferenceStore prefs{""};
        QivStore store{prefs};
        std::vector<std::string> reports;
        store.SetUnreadableReport([&](const std::string& key, const std::string& text) { reports.push_back(key + "=" + text); });
        prefs.setString("QIV_cash_amount_PayPal", c.text);
        EXPECT_EQ(store.GetDouble("cash_amount_PayPal", 0), c.value.value_or(0)) << c.text;
        store.AddDouble("cash_amount_PayPal", 1);
        EXPECT_EQ(store.GetDouble("cash_amount_PayPal", 0), c.value.value_or(0) + 1) << c.text;
        if (c.value) {
            EXPECT_FALSE(prefs.hasKey("QIV_cash_amount_PayPal_unreadable")) << c.text;
            EXPECT_TRUE(reports.empty()) << c.text;
        } else {
            EXPECT_EQ(prefs.getString("QIV_cash_amount_PayPal_unreadable"), c.text);
            // Exactly one report, although both GetDouble and AddDouble met the same text. The
            // report carries the full key.
            EXPECT_EQ(reports, std::vector<std::string>{std::string("QIV_cash_amount_PayPal=") + c.text});
        }
    }
}

// SetDouble has to look at the text it replaces, because no earlier read has found it unreadable.
// A second bad text is appended after a newline, so the first backup is not lost.
TEST(QivStore, AnOverwriteWithoutAReadStillKeepsTheUnreadableTextAndEarlierBackupsStay) {
    engine::PreferenceStore prefs{""};
    QivStore store{prefs};
    prefs.setString("QIV_cash_amount_BTC", "1.5.0");
    store.SetDouble("cash_amount_BTC", 0);  // as ClearCash does, with no read first
    EXPECT_EQ(prefs.getString("QIV_cash_amount_BTC_unreadable"), "1.5.0");
    prefs.setString("QIV_cash_amount_BTC", "x");
    store.SetDouble("cash_amount_BTC", 2);
    EXPECT_EQ(prefs.getString("QIV_cash_amount_BTC_unreadable"), "1.5.0\nx");
    EXPECT_EQ(store.GetDouble("cash_amount_BTC", 0), 2);
}

// Values are kept parsed between reads; a text changed under the module (a restored save, a headless
// "pref set") must still win over what was kept.
TEST(QivStore, AWriteFromOutsideTheModuleIsSeenByTheNextRead) {
    engine::PreferenceStore prefs{""};
    QivStore store{prefs};
    std::vector<std::string> reports;
    store.SetUnreadableReport(
        [&](const std::string& key, const std::string& text) { reports.push_back(key + "=" + text); });
    store.SetDouble("cash_amount_PayPal", 2.5);
    ASSERT_EQ(store.GetDouble("cash_amount_PayPal", 0), 2.5);
    prefs.setString("QIV_cash_amount_PayPal", "10");
    EXPECT_EQ(store.GetDouble("cash_amount_PayPal", 0), 10);
    // The sum must start from the outside 10 and give 11. Starting from the kept 2.5 would write
    // 3.5 and lose the restored balance.
    store.AddDouble("cash_amount_PayPal", 1);
    EXPECT_EQ(prefs.getString("QIV_cash_amount_PayPal"), "11");
    prefs.setString("QIV_cash_amount_PayPal", "1.2.3");
    EXPECT_EQ(store.GetDouble("cash_amount_PayPal", 7), 7);
    EXPECT_EQ(reports, std::vector<std::string>{"QIV_cash_amount_PayPal=1.2.3"});
    prefs.setInt("QIV_cash_amount_PayPal", 4);  // not a text at all: the default, as before
    EXPECT_EQ(store.GetDouble("cash_amount_PayPal", 7), 7);
    // A deleted key must also drop the kept value, so the caller's default 3 comes back.
    prefs.deleteKey("QIV_cash_amount_PayPal");
    EXPECT_EQ(store.GetDouble("cash_amount_PayPal", 3), 3);
}

TEST(QivStore, AKeyWrittenAgainIsListedAgainWhenTheRegistryWasReplaced) {
    engine::PreferenceStore prefs{""};
    QivStore store{prefs};
    store.SetInt("open_times", 1);
    store.SetDouble("cash_amount_PayPal", 1);
    // Drops the balance's entry while the store still runs. The next SetDouble must add it again,
    // so having listed a key once is no proof that it is still listed; open_times, still present,
    // must not be doubled.
    prefs.setString(QivStore::ALL_KEYS, "QIV_open_times#1,");
    store.SetDouble("cash_amount_PayPal", 2);
    store.SetInt("open_times", 2);
    EXPECT_EQ(prefs.getString(QivStore::ALL_KEYS), "QIV_open_times#1,QIV_cash_amount_PayPal#4,");
    // With the registry gone, a write lists just its own key again. The balance stays unlisted
    // until it is next written.
    prefs.deleteKey(QivStore::ALL_KEYS);
    store.SetInt("open_times", 3);
    EXPECT_EQ(prefs.getString(QivStore::ALL_KEYS), "QIV_open_times#1,");
    store.SetString("open_times", "x");  // the same key under another type gets its own entry
    EXPECT_EQ(prefs.getString(QivStore::ALL_KEYS), "QIV_open_times#1,QIV_open_times#2,");
    // A replacement after a run of the module's own writes, each of which found the registry as it left it.
    store.SetDouble("cash_amount_PayPal", 3);
    for (int i = 0; i < 3; ++i) store.SetDouble("cash_amount_PayPal", i);
    prefs.setString(QivStore::ALL_KEYS, "QIV_open_times#2,");
    store.SetDouble("cash_amount_PayPal", 4);
    EXPECT_EQ(prefs.getString(QivStore::ALL_KEYS), "QIV_open_times#2,QIV_cash_amount_PayPal#4,");
}

// The values are ones where formatting easily loses bits: a negative zero, the smallest subnormal,
// the smallest normal and sums needing 17 digits. The writer may answer from what it kept, the
// reader has to parse the text, and both must agree.
TEST(QivStore, AValueKeptFromAWriteIsTheValueItsTextReadsBackAs) {
    const double values[] = {
        0.1 + 0.2,         -0.0, 5e-324, 2.2250738585072014e-308, 1e-5, 123456789012345.67, 1e300,
        0.8734561234567891};
    engine::PreferenceStore prefs{""};
    QivStore writer{prefs};
    for (size_t i = 0; i < std::size(values); ++i) writer.SetDouble("v" + std::to_string(i), values[i]);
    QivStore reader{prefs};  // nothing kept: every value comes from its text
    for (size_t i = 0; i < std::size(values); ++i) {
        const std::string name = "v" + std::to_string(i);
        const double kept = writer.GetDouble(name, -1);
        const double read = reader.GetDouble(name, -1);
        // Compares bytes because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&kept, &read, sizeof kept), 0) << prefs.getString("QIV_" + name);
        EXPECT_EQ(read, values[i]) << prefs.getString("QIV_" + name);
    }
}

TEST(QivStore, BalancesReadBackExactlyAfterARestart) {
    // The process id keeps test processes running at the same time off each other's file.
    const auto file = std::filesystem::temp_directory_path() / ("qiv_store_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    const double values[] = {0.1 + 0.2, 1e-9, 12345.678901234567, 0.00012345, 3.0};
    {
        engine::PreferenceStore prefs{file};
        QivStore store{prefs};
        for (size_t i = 0; i < std::size(values); ++i) store.SetDouble("v" + std::to_string(i), values[i]);
        // Save and then flush come before the block ends, so the second store below can take its
        // values from the file alone.
        store.Save();
        prefs.flush();
    }
    engine::PreferenceStore prefs{file};
    QivStore store{prefs};
    // The default -1 is not among the values, so a key that failed to persist shows up as a
    // mismatch.
    for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(store.GetDouble("v" + std::to_string(i), -1), values[i]);
    // The registry has to survive the restart as well: GetAll finds the five keys through it.
    EXPECT_EQ(store.GetAll().size(), std::size(values));
    std::filesystem::remove(file);
}

// Plain digits are used from 0.0001 up to below 1e15; outside that range the text gets an exponent
// with a sign and at least two digits. Thus 1e14 is written out, while 1e15 becomes "1E+15". The
// digits are the fewest that read back to the same double, so 0.1 stays "0.1" but 0.1 + 0.2 needs
// 17.
TEST(QivNumberText, WritesTheGeneralLayoutAndReadsItBack) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0, "0"},          {100, "100"},         {0.1, "0.1"},
                          {-2.5, "-2.5"},    {0.0001, "0.0001"},   {0.00001, "1E-05"},
                          {1.5e-7, "1.5E-07"}, {1e14, "100000000000000"}, {1e15, "1E+15"},
                          {1.25e300, "1.25E+300"}, {0.30000000000000004, "0.30000000000000004"},
                          {-0.0, "-0"},      {123456789012345.67, "123456789012345.67"},
                          {-1.5e-10, "-1.5E-10"}, {5e-324, "5E-324"}, {7, "7"}, {-0.001234, "-0.001234"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatDouble(c.value), c.text);
        EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
    }
    // A float is shortened at float precision; widened to double first, 0.1f would print as
    // 0.10000000149011612. The exponent also starts earlier, by 1e7 at the latest.
    EXPECT_EQ(FormatFloat(0.1f), "0.1");
    EXPECT_EQ(FormatFloat(1e7f), "1E+07");
}

// ParseDecimal itself refuses "1,5", although QivStore::GetDouble accepts that text, so the comma
// is tolerated for stored values and not by this parser. "nan" and "inf" are refused too, which
// keeps a balance from turning into a value that no addition can repair.
TEST(QivNumberText, RejectsTextThatIsNotANumber) {
    for (const char* text : {"", " ", "1,5", "abc", "1.2.3", "nan", "inf", "1e999", "0x10"})
        EXPECT_FALSE(ParseDecimal(text)) << text;
    EXPECT_EQ(ParseDecimal(" 2.5 "), 2.5);
    EXPECT_EQ(ParseInteger("+7"), 7);
    EXPECT_EQ(ParseInteger("-3"), -3);
    // 99999999999 would fit in 64 bits but exceeds the 32-bit maximum 2147483647, so it is refused
    // rather than wrapped or clamped. "1.0" is refused although its value is whole.
    for (const char* text : {"", "1.0", "x", "99999999999"}) EXPECT_FALSE(ParseInteger(text)) << text;
}

}  // namespace
}  // namespace QivNS
