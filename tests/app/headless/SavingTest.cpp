// What the protocol and the player are told about saving: flush answers once writes are durable, and a file that
// cannot be written is reported by flush, quit, the exit code and one toast, with the writes kept until it can.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/app/headless/SessionFixture.h"
#include "tests/support/WriteLock.h"

using nlohmann::json;

namespace {

class HeadlessSavingTest : public HeadlessTest {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("brixel-saving-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path prefs = folder / "prefs.db";

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        start("demo", prefs);
    }
    void TearDown() override {
        session.reset();
        std::filesystem::remove_all(folder);
    }
};

TEST_F(HeadlessSavingTest, FlushAnswersOnlyOnceTheWritesAreOnDisk) {
    send("tap //CountButton");
    send("pref set int Marker 41");
    EXPECT_EQ(send("flush"), (json{{"ok", true}}));
    // Read by a second store while the session runs: a kill now could not lose them.
    engine::PreferenceStore onDisk(prefs);
    EXPECT_EQ(onDisk.getInt("Marker"), 41);
    EXPECT_EQ(onDisk.getInt("DemoCounter"), 1) << "the tap's own write is durable too";
}

TEST_F(HeadlessSavingTest, AnUnwritableFileIsReportedAndTheWritesSurviveUntilItCanBeWritten) {
    {
        testsupport::WriteLock lock(prefs);
        ASSERT_TRUE(lock.locked());
        send("pref set int Marker 7");
        const json flushed = send("flush");
        EXPECT_EQ(flushed["ok"], false);
        EXPECT_NE(flushed["error"].get<std::string>().find("progress could not be saved"), std::string::npos);
        send("advance 0.2");
        EXPECT_EQ(send("find //TipsUI/Text")["text"], app::kCannotSaveTip);
        send("advance 3");
        EXPECT_TRUE(send("find //TipsUI").contains("error")) << "the toast is gone and not shown again";
    }
    EXPECT_EQ(send("flush"), (json{{"ok", true}}));
    EXPECT_EQ(send("quit"), (json{{"ok", true}}));
    engine::PreferenceStore onDisk(prefs);
    EXPECT_EQ(onDisk.getInt("Marker"), 7);
}

TEST_F(HeadlessSavingTest, QuitWithUnsavedProgressAnswersSoAndEndsWithItsOwnExitCode) {
    testsupport::WriteLock lock(prefs);
    std::istringstream script("pref set int Marker 7\nquit\n");
    std::ostringstream answers;
    EXPECT_EQ(session->driver().run(script, answers), app::kExitNotSaved);
    const json quit = json::parse(answers.str().substr(answers.str().find('\n') + 1));
    EXPECT_EQ(quit["ok"], false) << quit.dump();
    EXPECT_TRUE(quit.contains("error"));
}

}  // namespace

namespace {

// A save damaged in one of the ways files get damaged: every value still readable comes back into a fresh file,
// the damaged one stays beside it, the reward module's values come back all together or not at all, and the
// player is told once.
class DamagedSaveTest : public HeadlessTest {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("brixel-damaged-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path prefs = folder / "prefs.db";

    void SetUp() override {}
    void TearDown() override {
        session.reset();
        std::filesystem::remove_all(folder);
    }
};

constexpr int kPlainKeys = 60;
const char* const kRewardKeys[] = {"QIV_PayPal", "QIV_review_ids", "QIV_all_keys"};

std::string plainKey(int i) { return "key" + std::to_string(100 + i); }
// Short enough to sit whole inside one page of the smallest page size, so a page's damage takes whole values.
std::string plainValue(int i) { return std::string(40, static_cast<char>('a' + i % 26)) + std::to_string(i); }

void writeSave(const std::filesystem::path& file) {
    engine::PreferenceStore store(file);
    for (int i = 0; i < kPlainKeys; ++i) store.setString(plainKey(i), plainValue(i));
    store.setString("QIV_PayPal", "25");
    store.setString("QIV_review_ids", "r-1,r-2");
    store.setString("QIV_all_keys", "QIV_PayPal#4,QIV_review_ids#2,");
}

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Overwrites the database page that holds `text` with bytes that parse as nothing.
void scramblePageWith(const std::filesystem::path& file, const std::string& text) {
    std::string bytes = bytesOf(file);
    const size_t at = bytes.find(text);
    ASSERT_NE(at, std::string::npos);
    ASSERT_GT(bytes.size(), 18u);
    // The header's page size, big-endian at offset 16.
    const size_t pageSize = static_cast<size_t>(static_cast<unsigned char>(bytes[16])) << 8 |
                            static_cast<unsigned char>(bytes[17]);
    ASSERT_GE(pageSize, 512u);
    const size_t page = at / pageSize * pageSize;
    for (size_t i = page; i < page + pageSize && i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) % 251);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(DamagedSaveTest, EveryReadableValueIsKeptAndTheRewardValuesOnlyAsAWhole) {
    enum class Reward { Kept, Dropped, Either };
    const struct {
        const char* name;
        void (*damage)(const std::filesystem::path&);
        Reward reward;
        int fewestPlain;  // plain values that must come back
        int mostPlain;
    } cases[] = {
        {"random bytes over everything",
         [](const std::filesystem::path& file) {
             std::ofstream out(file, std::ios::binary | std::ios::trunc);
             for (int i = 0; i < 5000; ++i) out.put(static_cast<char>((i * 7919) % 251));
         },
         Reward::Dropped, 0, 0},
        {"cut in half",
         [](const std::filesystem::path& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); },
         Reward::Either, 1, kPlainKeys - 1},
        {"random bytes in a page of plain values",
         [](const std::filesystem::path& file) { scramblePageWith(file, plainValue(30)); }, Reward::Kept, 40,
         kPlainKeys - 1},
        {"random bytes in the page of the redeem ids",
         [](const std::filesystem::path& file) { scramblePageWith(file, "QIV_review_ids"); }, Reward::Dropped, 40,
         kPlainKeys},
        {"a column renamed",
         [](const std::filesystem::path& file) {
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db, "ALTER TABLE prefs RENAME COLUMN value TO worth", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         Reward::Kept, kPlainKeys, kPlainKeys},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        writeSave(prefs);
        c.damage(prefs);
        const std::string damaged = bytesOf(prefs);

        start("demo", prefs);
        send("advance 0.6");
        EXPECT_EQ(send("find //TipsUI/Text")["text"], app::kPartlyReadTip);
        std::filesystem::path aside = prefs;
        aside += ".corrupt-1";
        EXPECT_EQ(bytesOf(aside), damaged) << "the damaged file stays as it was, beside the fresh one";

        int plain = 0;
        for (int i = 0; i < kPlainKeys; ++i) {
            const json value = send("pref get " + plainKey(i))["value"];
            if (value.is_null()) continue;
            ++plain;
            EXPECT_EQ(value, plainValue(i)) << plainKey(i);
        }
        EXPECT_GE(plain, c.fewestPlain);
        EXPECT_LE(plain, c.mostPlain);
        int reward = 0;
        for (const char* key : kRewardKeys) reward += send(std::string("pref get ") + key)["type"] != "none";
        if (c.reward != Reward::Either) {
            EXPECT_EQ(reward, c.reward == Reward::Kept ? 3 : 0);
        }
        EXPECT_TRUE(reward == 0 || reward == 3) << reward << " of the reward module's 3 values";
        if (reward == 3) {
            EXPECT_EQ(send("pref get QIV_PayPal")["value"], "25");
        }

        // The fresh file holds what was kept, and is sound: no second notice.
        EXPECT_EQ(send("quit")["ok"], true);
        session.reset();
        start("demo", prefs);
        send("advance 0.6");
        EXPECT_TRUE(send("find //TipsUI").contains("error"));
        if (plain > 0) {
            int again = 0;
            for (int i = 0; i < kPlainKeys; ++i) again += !send("pref get " + plainKey(i))["value"].is_null();
            EXPECT_EQ(again, plain);
        }
    }
}

}  // namespace
