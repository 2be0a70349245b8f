// Page size of the preference file: new files use small pages, older saves are converted once without loss.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/prefs/PrefPageSize.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefTestDir.h"

namespace {

// Looks at preference files with plain SQLite to see how the store laid them out on disk, and
// builds a save with 4096-byte pages to see it converted. These helpers do not go through
// PreferenceStore, so their answers do not depend on the code being tested. Each test lets its
// store go out of scope before it inspects the file.
std::string pragma(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string value;
    // The callback keeps the first column of the last row; a statement that fails leaves the text
    // empty.
    sqlite3_exec(
        db, sql,
        [](void* out, int, char** columns, char**) {
            *static_cast<std::string*>(out) = columns[0] ? columns[0] : "";
            return 0;
        },
        &value, nullptr);
    sqlite3_close(db);
    return value;
}

// A save as older builds wrote it: 4 KB pages, WAL, the same table.
void writeOldSave(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The page size has to come before WAL mode and the table, because SQLite does not change it
    // once the database is in WAL mode.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA page_size=4096; PRAGMA journal_mode=WAL;"
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                           "INSERT INTO prefs VALUES('level', 12), ('name', 'Ada'), ('volume', 0.5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

class PrefPageSize : public PrefTestDir {};

TEST_F(PrefPageSize, NewFilesUseSmallPages) {
    { engine::PreferenceStore store(file()); store.setInt("level", 1); }
    EXPECT_EQ(pragma(file(), "PRAGMA page_size"), std::to_string(engine::kPrefPageSize));
    EXPECT_EQ(pragma(file(), "PRAGMA journal_mode"), "wal");
}

TEST_F(PrefPageSize, AnOlderSaveIsConvertedOnceAndKeepsEveryValue) {
    writeOldSave(file());
    // Makes sure the save really starts with large pages, so that the size checked later is the
    // result of a conversion.
    ASSERT_EQ(pragma(file(), "PRAGMA page_size"), "4096");
    {
        engine::PreferenceStore store(file());
        EXPECT_EQ(store.getInt("level", 0), 12);
        EXPECT_EQ(store.getString("name", ""), "Ada");
        EXPECT_EQ(store.getFloat("volume", 0), 0.5f);
        // A write after the conversion shows that the file still accepts changes; the reopened
        // store must read 13, not 12.
        store.setInt("level", 13);
    }
    EXPECT_EQ(pragma(file(), "PRAGMA page_size"), std::to_string(engine::kPrefPageSize));
    EXPECT_EQ(pragma(file(), "PRAGMA journal_mode"), "wal");
    engine::PreferenceStore reopened(file());
    EXPECT_EQ(reopened.getInt("level", 0), 13);
    EXPECT_EQ(reopened.getString("name", ""), "Ada");
}

}  // namespace
