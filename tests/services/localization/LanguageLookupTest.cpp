// Text and image lookups against a small translation table, and what a broken table does.
#include "services/localization/LanguageManager.h"

#include <optional>

#include "services/localization/LanguageMgr.h"
#include "services/localization/LanguageTable.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/resources/Resources.h"
#include "tests/support/EngineFixture.h"
#include "tests/services/localization/ResourceFolder.h"

using ToolUtil::LanguageManager;
using ToolUtil::LanguageMgr;
using ToolUtil::LanguageType;

namespace {

// One row per key: English, then German in column 12 (De); other cells empty.
std::string row(const std::string& english, const std::string& german) {
    // The texts go into the JSON unescaped, so neither may hold a quote or a backslash.
    std::string cells = "\"" + english + "\"";
    for (int column = 1; column < 18; ++column) cells += column == 12 ? ",\"" + german + "\"" : ",\"\"";
    return "{\"Items\":[" + cells + "]}";
}

// Each test starts the engine itself, because the files it needs must be in its temporary folder
// before a lookup reads them.
class LanguageLookupTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is destroyed after it and the files outlast their reader.
    testsupport::ResourceFolder folder;
    std::optional<engine::Engine> engine;

    // No value means no table file is written, which is how a missing table is set up. emplace()
    // also ends an engine left from an earlier start.
    void start(const std::optional<std::string>& table) {
        if (table) folder.write("DataAssets/LanguageConfig.json", *table);
        engine.emplace(folder.options());
    }
    void startWithTable() {
        // The rows stand for separate cases: a key that occurs twice, one star, two stars, an
        // empty German cell, a plain text, and a row of two cells that stops short of column 12.
        start("{\"_dataArray\":[" + row("Over purchase limit", "Kauflimit") + "," + row("Over purchase limit", "Zweite") +
              "," + row("Reach Level *", "Erreiche Level *") + "," + row("Open * gifts * now", "Öffne * Geschenke * jetzt") +
              "," + row("Level", "") + "," + row("GET", "HOLEN") + "," + "{\"Items\":[\"Short\",\"x\"]}" + "]}");
        LanguageManager::Instance().SetLanguage(LanguageType::De);
    }
};

TEST_F(LanguageLookupTest, TextsComeFromTheCurrentLanguageColumnWithEnglishFallback) {
    startWithTable();
    testsupport::LogCapture log;
    EXPECT_EQ(LanguageMgr::GetValueToKey("GET"), "HOLEN");
    EXPECT_EQ(LanguageMgr::GetValueToKey("Over purchase limit"), "Kauflimit") << "first row of a duplicate key wins";
    EXPECT_EQ(LanguageMgr::GetValueToKey("Never translated"), "Never translated") << "a key not in the table";
    EXPECT_TRUE(log.lines().empty());
    // From here messages are expected: an empty cell is reported, while the absent key above
    // passed silently.
    EXPECT_EQ(LanguageMgr::GetValueToKey("Level"), "Level") << "empty cell";
    EXPECT_TRUE(log.contains("Level = null"));
    EXPECT_EQ(LanguageMgr::GetValueToKey("Short"), "Short") << "a row without the column";

    LanguageManager::Instance().SetLanguage(LanguageType::En);
    EXPECT_EQ(LanguageMgr::GetValueToKey("GET"), "GET");
}

TEST_F(LanguageLookupTest, PlaceholderTakesTheValueOnceOrLeavesTheKey) {
    startWithTable();
    EXPECT_EQ(LanguageMgr::GetValueToKey("Reach Level *", "7"), "Erreiche Level 7");
    // The text is cut at its stars into three pieces; the value joins the first two and the third
    // is lost, which leaves a trailing space.
    EXPECT_EQ(LanguageMgr::GetValueToKey("Open * gifts * now", "3"), "Öffne 3 Geschenke ") << "text after a second star is dropped";
    testsupport::LogCapture log;
    // The German text HOLEN has nowhere to put the 3, so the result falls back to the key, not to
    // the translation.
    EXPECT_EQ(LanguageMgr::GetValueToKey("GET", "3"), "GET") << "a text without a star returns the key";
    EXPECT_TRUE(log.contains("GET * null"));
}

TEST_F(LanguageLookupTest, MissingOrMalformedTableLeavesEveryKeyWithOneLogLine) {
    // No file, broken syntax, an array at the top, and a number where a cell needs text; all four
    // have to behave alike.
    const std::optional<std::string> tables[] = {std::nullopt, "{not json", "[1,2]", "{\"_dataArray\":[{\"Items\":[1]}]}"};
    for (const auto& table : tables) {
        // The nullopt case writes nothing, so a file left on disk would be read in its place.
        std::filesystem::remove(folder.root() / "DataAssets/LanguageConfig.json");
        testsupport::LogCapture log;
        start(table);
        LanguageManager::Instance().SetLanguage(LanguageType::De);
        EXPECT_EQ(LanguageManager::Instance().rowCount(), 0u);
        EXPECT_EQ(LanguageMgr::GetValueToKey("GET"), "GET");
        // With no translation the star in the key itself is replaced, so the number still appears.
        EXPECT_EQ(LanguageMgr::GetValueToKey("Reach Level *", "7"), "Reach Level 7");
        // Counts across SetLanguage() and the three calls after it, so a table that failed once
        // must not be reported again.
        int tableLines = 0;
        for (const auto& line : log.lines()) tableLines += line.find("translation table") != std::string::npos;
        EXPECT_EQ(tableLines, 1) << table.value_or("(missing)");
        engine.reset();
    }
}

TEST_F(LanguageLookupTest, EnglishNeedsNoTableSoItIsReadOnlyWhenAnotherLanguageIsAskedFor) {
    // Opened before the engine starts, so an early read of the broken file would be caught too.
    testsupport::LogCapture log;
    start("{not json");
    EXPECT_EQ(LanguageMgr::GetValueToKey("Reach Level *", "7"), "Reach Level 7");
    EXPECT_EQ(LanguageMgr::GetValueToKey("GET"), "GET");
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("translation table"), std::string::npos) << line;
    engine.reset();
    // Replaces the broken file and starts a new engine set to German, which shows that a table is
    // read once a language needs one.
    startWithTable();
    EXPECT_EQ(LanguageMgr::GetValueToKey("GET"), "HOLEN");
}

// The compact table is read in place of the JSON; a damaged one is named in the log and the JSON read instead.
TEST_F(LanguageLookupTest, TheCompactTableIsReadFirstAndADamagedOneFallsBackToTheJson) {
    // German stands at index 12, after the key and eleven empty cells; GET has no German at all.
    // That makes GET a marker: it reads GET from this table and HOLEN from the JSON.
    const auto compact = [](const std::string& german) {
        return ToolUtil::LanguageTable::fromRows({{{"GET"}}, {{"Level", "", "", "", "", "", "", "", "", "", "", "",
                                                             german}}},
                                                 ToolUtil::kLanguageCount)
            .bytes();
    };
    const std::string good = compact("Stufe");
    // Two one-column rows keyed "B" then "A".
    const std::string unsorted = std::string("BRXLT001\x02\0\0\0\x01\0\0\0\0\0\0\0\x01\0\0\0\x02\0\0\0BA", 30);
    std::string shuffledOffsets = good;
    // '\x7f' is 127, whereas GET, Level and Stufe hold 13 characters between them.
    shuffledOffsets[16 + 4] = '\x7f';  // the second cell's end past the text
    const struct {
        const char* name;
        std::string bytes;
        const char* level;  // what "Level" reads in German
        bool logged;
    } cases[] = {
        {"good", good, "Stufe", false},
        {"truncated", good.substr(0, good.size() - 3), "Level", true},
        {"not a table", "BRXLT999" + good.substr(8), "Level", true},
        {"offsets outside the text", shuffledOffsets, "Level", true},
        {"keys out of order", unsorted, "Level", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the file of the previous pass and has to precede startWithTable(), which
        // starts the engine.
        folder.write("DataAssets/LanguageTable.bytes", c.bytes);
        testsupport::LogCapture log;
        startWithTable();  // the JSON has "GET" → "HOLEN" and an empty German "Level"
        EXPECT_EQ(LanguageMgr::GetValueToKey("Level"), c.level);
        EXPECT_EQ(LanguageMgr::GetValueToKey("GET"), c.logged ? "HOLEN" : "GET");
        EXPECT_EQ(log.contains("translation table \"DataAssets/LanguageTable\" is unreadable"), c.logged);
        engine.reset();
    }
}

TEST_F(LanguageLookupTest, ImagesComeFromTheLanguageFolderThenEnglish) {
    folder.copyReal("Imgs/En/P1/Coin.png", "Imgs/En/P1/Coin.png");
    folder.copyReal("Imgs/En/P2/Coin.png", "Imgs/En/P2/Coin.png");
    // The P2 picture is stored under a P1 name; its content does not matter, as the checks compare
    // paths.
    folder.copyReal("Imgs/En/P2/Coin.png", "Imgs/PT/P1/Coin.png");
    start(std::nullopt);
    LanguageManager::Instance().SetLanguage(LanguageType::PT);
    EXPECT_EQ(LanguageMgr::GetImg("P1/Coin"), "Imgs/PT/P1/Coin");
    EXPECT_EQ(LanguageMgr::GetImg("P2/Coin"), "Imgs/En/P2/Coin");
    EXPECT_EQ(LanguageMgr::GetImg("P9/Nothing"), "");
}

TEST_F(LanguageLookupTest, StoredLanguageIsReadBackAndAnUnknownOneIsIgnored) {
    start(std::nullopt);
    engine->prefs().setInt(LanguageManager::kLanguageKey, 15);
    EXPECT_EQ(LanguageManager::Instance().languageType(), LanguageType::Fr);
    // 99 lies outside the 18 languages; the result stays at French instead of dropping to English.
    engine->prefs().setInt(LanguageManager::kLanguageKey, 99);
    EXPECT_EQ(LanguageManager::Instance().languageType(), LanguageType::Fr);
}

}  // namespace

// The converter's compact table and the JSON it came from hold the same rows: the game's own writer, run over
// the JSON rows, makes the same bytes.
TEST(ShippedTranslations, TheCompactTableIsTheJsonTableInTheFormReadWithoutParsing) {
    engine::Engine engine(testsupport::headlessOptions());
    const auto& resources = engine::Resources::of(engine);
    const auto json = resources.text(LanguageManager::kTablePath);
    auto compact = resources.text(LanguageManager::kCompactTablePath);
    ASSERT_TRUE(json && compact);
    std::string error;
    const auto rows = ToolUtil::parseExcelManager(*json, error);
    ASSERT_TRUE(rows) << error;
    const auto table = ToolUtil::LanguageTable::read(*compact, error);
    ASSERT_TRUE(table) << error;
    // Comparing bytes covers row order and text at once, so an edit to the JSON without a new
    // conversion fails here.
    EXPECT_EQ(table->bytes(), ToolUtil::LanguageTable::fromRows(rows->_dataArray, ToolUtil::kLanguageCount).bytes());
    // Two empty tables would also be equal; a known key shows there is content.
    EXPECT_EQ(table->find("Over purchase limit", 0), std::optional<std::string_view>("Over purchase limit"));
}

// The shipped table: a player in any language never meets an English fallback.
TEST(ShippedTranslations, EveryTextHasEveryLanguage) {
    engine::Engine engine(testsupport::headlessOptions());
    const auto text = engine::Resources::of(engine).text(LanguageManager::kTablePath);
    ASSERT_TRUE(text);
    std::string error;
    const auto table = ToolUtil::parseExcelManager(*text, error);
    ASSERT_TRUE(table) << error;
    // Collected instead of asserted one at a time, so a failure gives the full count and a first
    // example.
    std::vector<std::string> missing;
    // A row that ends early counts the same as an empty cell; the length is tested first, so the
    // cell index stays within the row.
    for (const auto& row : table->_dataArray)
        for (int column = 0; column < ToolUtil::kLanguageCount; ++column)
            if (static_cast<size_t>(column) >= row.Items.size() || row.Items[static_cast<size_t>(column)].empty())
                missing.push_back(std::string(ToolUtil::nameOf(static_cast<LanguageType>(column))) + ": " + row.Items[0]);
    EXPECT_TRUE(missing.empty()) << missing.size() << " empty cells, first " << (missing.empty() ? "" : missing[0]);
}
