// Text and image lookups against a small translation table, and what a broken table does.
#include "services/localization/LanguageManager.h"

#include <optional>

#include "services/localization/LanguageMgr.h"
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
    std::string cells = "\"" + english + "\"";
    for (int column = 1; column < 18; ++column) cells += column == 12 ? ",\"" + german + "\"" : ",\"\"";
    return "{\"Items\":[" + cells + "]}";
}

class LanguageLookupTest : public ::testing::Test {
protected:
    testsupport::ResourceFolder folder;
    std::optional<engine::Engine> engine;

    void start(const std::optional<std::string>& table) {
        if (table) folder.write("DataAssets/LanguageConfig.json", *table);
        engine.emplace(folder.options());
    }
    void startWithTable() {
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
    EXPECT_EQ(LanguageMgr::GetValueToKey("Level"), "Level") << "empty cell";
    EXPECT_TRUE(log.contains("Level = null"));
    EXPECT_EQ(LanguageMgr::GetValueToKey("Short"), "Short") << "a row without the column";

    LanguageManager::Instance().SetLanguage(LanguageType::En);
    EXPECT_EQ(LanguageMgr::GetValueToKey("GET"), "GET");
}

TEST_F(LanguageLookupTest, PlaceholderTakesTheValueOnceOrLeavesTheKey) {
    startWithTable();
    EXPECT_EQ(LanguageMgr::GetValueToKey("Reach Level *", "7"), "Erreiche Level 7");
    EXPECT_EQ(LanguageMgr::GetValueToKey("Open * gifts * now", "3"), "Öffne 3 Geschenke ") << "text after a second star is dropped";
    testsupport::LogCapture log;
    EXPECT_EQ(LanguageMgr::GetValueToKey("GET", "3"), "GET") << "a text without a star returns the key";
    EXPECT_TRUE(log.contains("GET * null"));
}

TEST_F(LanguageLookupTest, MissingOrMalformedTableLeavesEveryKeyWithOneLogLine) {
    const std::optional<std::string> tables[] = {std::nullopt, "{not json", "[1,2]", "{\"_dataArray\":[{\"Items\":[1]}]}"};
    for (const auto& table : tables) {
        std::filesystem::remove(folder.root() / "DataAssets/LanguageConfig.json");
        testsupport::LogCapture log;
        start(table);
        LanguageManager::Instance().SetLanguage(LanguageType::De);
        EXPECT_EQ(LanguageManager::Instance().rowCount(), 0u);
        EXPECT_EQ(LanguageMgr::GetValueToKey("GET"), "GET");
        EXPECT_EQ(LanguageMgr::GetValueToKey("Reach Level *", "7"), "Reach Level 7");
        int tableLines = 0;
        for (const auto& line : log.lines()) tableLines += line.find("translation table") != std::string::npos;
        EXPECT_EQ(tableLines, 1) << table.value_or("(missing)");
        engine.reset();
    }
}

TEST_F(LanguageLookupTest, EnglishNeedsNoTableSoItIsReadOnlyWhenAnotherLanguageIsAskedFor) {
    testsupport::LogCapture log;
    start("{not json");
    EXPECT_EQ(LanguageMgr::GetValueToKey("Reach Level *", "7"), "Reach Level 7");
    EXPECT_EQ(LanguageMgr::GetValueToKey("GET"), "GET");
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("translation table"), std::string::npos) << line;
    engine.reset();
    startWithTable();
    EXPECT_EQ(LanguageMgr::GetValueToKey("GET"), "HOLEN");
}

TEST_F(LanguageLookupTest, ImagesComeFromTheLanguageFolderThenEnglish) {
    folder.copyReal("Imgs/En/P1/Coin.png", "Imgs/En/P1/Coin.png");
    folder.copyReal("Imgs/En/P2/Coin.png", "Imgs/En/P2/Coin.png");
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
    engine->prefs().setInt(LanguageManager::kLanguageKey, 99);
    EXPECT_EQ(LanguageManager::Instance().languageType(), LanguageType::Fr);
}

}  // namespace

// The shipped table: a player in any language never meets an English fallback.
TEST(ShippedTranslations, EveryTextHasEveryLanguage) {
    engine::Engine engine(testsupport::headlessOptions());
    const auto text = engine::Resources::of(engine).text(LanguageManager::kTablePath);
    ASSERT_TRUE(text);
    std::string error;
    const auto table = ToolUtil::parseExcelManager(*text, error);
    ASSERT_TRUE(table) << error;
    std::vector<std::string> missing;
    for (const auto& row : table->_dataArray)
        for (int column = 0; column < ToolUtil::kLanguageCount; ++column)
            if (static_cast<size_t>(column) >= row.Items.size() || row.Items[static_cast<size_t>(column)].empty())
                missing.push_back(std::string(ToolUtil::nameOf(static_cast<LanguageType>(column))) + ": " + row.Items[0]);
    EXPECT_TRUE(missing.empty()) << missing.size() << " empty cells, first " << (missing.empty() ? "" : missing[0]);
}
