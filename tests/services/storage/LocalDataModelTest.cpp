// Typed JSON slots: slot names, absent and null slots, round trips, and corrupt text.
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "services/storage/LocalDataModel.h"
#include "services/storage/VoltrelLocalDataModel.h"
#include "tests/support/EngineFixture.h"

namespace {

using Grid = std::vector<std::vector<int>>;
using GameData = ToolUtil::LocalDataModel;
using GameKey = ToolUtil::LocalDataKey;
using FrameworkData = Voltrel::ToolUtil::LocalDataModel;
using FrameworkKey = Voltrel::ToolUtil::LocalDataKey;

// Checks two copies of a typed store that keeps values as JSON text in preference slots. A read
// gives an empty result when the slot is absent, null or unreadable, but only an absent slot adds
// its key to the static LackKey list. That list outlives a test, so the fixture clears it for both
// copies, while the store is new each time. The tests pass that store in, except the last, which
// relies on the running engine.
class LocalDataModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::LackKey.clear();
        FrameworkData::LackKey.clear();
    }
    engine::PreferenceStore store{""};
};

TEST_F(LocalDataModelTest, AbsentGridReadsEmptyAndIsListedOncePerRead) {
    EXPECT_FALSE(GameData::GetLocalDataByKey<Grid>(GameKey::Map, store));
    EXPECT_FALSE(GameData::GetLocalDataByKey<Grid>(GameKey::Map, store));
    // The list records reads and is not a set: two reads of one absent key leave two entries.
    EXPECT_EQ(GameData::LackKey, (std::vector<GameKey>{GameKey::Map, GameKey::Map}));
}

TEST_F(LocalDataModelTest, GridRoundTripsAsRowsOfIntegersAndLeavesTheOtherSlotAlone) {
    const Grid grid{{0, 1, -1}, {4, 3, 2}};
    GameData::SetLocalDataByKey(GameKey::Map, grid, store);
    // The slot name is the copy's prefix followed by the key's name, here Map. The text is compact
    // JSON with one inner array per row.
    EXPECT_EQ(store.getString("DataKey_plusOneMap"), "[[0,1,-1],[4,3,2]]");
    EXPECT_EQ(GameData::GetLocalDataByKey<Grid>(GameKey::Map, store), grid);
    EXPECT_FALSE(store.hasKey("DataKey_plusOneScences1Map"));
    EXPECT_TRUE(GameData::LackKey.empty());
}

TEST_F(LocalDataModelTest, StoredNullReadsEmptyButIsNotMissing) {
    // The slot exists, so the caller gets the same empty result as for an absent one and only
    // LackKey tells the two apart.
    store.setString("DataKey_plusOneScences1Map", "null");
    EXPECT_FALSE(GameData::GetLocalDataByKey<Grid>(GameKey::Scences1Map, store));
    EXPECT_TRUE(GameData::LackKey.empty());
}

TEST_F(LocalDataModelTest, TheTwoCopiesUseDifferentSlots) {
    GameData::SetLocalDataByKey(GameKey::Coin, 5, store);
    // The same key name in the same store, but another prefix, so the 9 does not overwrite the 5.
    FrameworkData::SetLocalDataByKey(FrameworkKey::Coin, 9, store);
    EXPECT_EQ(store.getString("DataKey_plusOneCoin"), "5");
    EXPECT_EQ(store.getString("DataKey_Quarnel1235454Coin"), "9");
    EXPECT_EQ(GameData::GetLocalDataByKey<int>(GameKey::Coin, store), 5);
}

TEST_F(LocalDataModelTest, FrameworkCopyLogsItsReadsAndWrites) {
    testsupport::LogCapture logs;
    FrameworkData::SetLocalDataByKey(FrameworkKey::Today, std::string("2026-03-14"), store);
    EXPECT_EQ(FrameworkData::GetLocalDataByKey<std::string>(FrameworkKey::Today, store), "2026-03-14");
    // The quotes belong to the expected line: the log shows the JSON text, not the bare string.
    EXPECT_TRUE(logs.contains("JsonData Set: \"2026-03-14\""));
    EXPECT_TRUE(logs.contains("JsonData Get: \"2026-03-14\""));
}

TEST_F(LocalDataModelTest, CorruptTextReadsEmptyWithALogLineAndStaysStored) {
    // Each log text marks the stage that fails. "[[0,1" does not parse; an object, or a string
    // inside a row, parses but is no grid; 5.5e30 and -3e9 are numbers in the right place but
    // outside the range of int, whose minimum is -2147483648.
    const struct {
        const char* text;
        const char* log;
    } cases[] = {{"[[0,1", "is not JSON"}, {"{\"a\":1}", "wrong shape"}, {"[[\"x\"]]", "wrong shape"},
                 {"[[5.5e30]]", "no field can take"}, {"[[1.5,-3e9]]", "no field can take"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::LogCapture logs;
        store.setString("DataKey_plusOneMap", c.text);
        EXPECT_FALSE(GameData::GetLocalDataByKey<Grid>(GameKey::Map, store));
        EXPECT_TRUE(logs.contains(c.log));
        EXPECT_EQ(store.getString("DataKey_plusOneMap"), c.text);
    }
    EXPECT_TRUE(GameData::LackKey.empty());
}

TEST_F(LocalDataModelTest, WithoutAStoreArgumentTheRunningEnginesPreferencesAreUsed) {
    // Has to exist before the call below, which finds its preferences without being given a store.
    engine::Engine engine{testsupport::headlessOptions()};
    GameData::SetLocalDataByKey(GameKey::Score, 42);
    EXPECT_EQ(engine.prefs().getString("DataKey_plusOneScore"), "42");
}

}  // namespace
