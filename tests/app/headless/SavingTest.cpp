// What the protocol and the player are told about saving: flush answers once writes are durable, and a file that
// cannot be written is reported by flush, quit, the exit code and one toast, with the writes kept until it can.
#include <filesystem>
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
