// The log file: every line arrives once and in order, by flush, at the end, and when the process crashes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogFile.h"

namespace {

// Writes lines through the log file and reads the result back from disk, after a flush, after a
// reopen or destruction, and after a crash in a child process. Each test works in its own scratch
// folder, which is emptied before it and removed after it.
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and test name keep test runs going on at the same time out of each
        // other's folders.
        _dir = std::filesystem::temp_directory_path() / ("brixel-log-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::filesystem::path file(const std::string& name) const { return _dir / name; }
    static std::vector<std::string> lines(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);) found.push_back(line);
        return found;
    }

    std::filesystem::path _dir;
};

TEST_F(LogFileTest, LinesFromSeveralThreadsArriveWholeAndInEachThreadsOrder) {
    engine::LogFile log;
    log.open(file("a.log"));
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&log, t] {
            for (int i = 0; i < 500; ++i) log.append("t" + std::to_string(t) + " " + std::to_string(i));
        });
    // All writers must be done before the flush, or lines appended after it could be missing from
    // the count.
    for (auto& writer : writers) writer.join();
    log.flush();

    const auto written = lines(file("a.log"));
    ASSERT_EQ(written.size(), 2000u);
    // Holds the index expected next from each thread: after "t2 0" it is 1 for thread 2, so a
    // lost, repeated or swapped line shows up as a mismatch.
    std::vector<int> next(4, 0);
    for (const std::string& line : written) {
        std::istringstream parts(line.substr(1));
        int thread = -1, index = -1;
        parts >> thread >> index;
        ASSERT_TRUE(thread >= 0 && thread < 4) << line;
        EXPECT_EQ(index, next[thread]++) << line;
    }
}

TEST_F(LogFileTest, ReopeningFinishesTheOldFileAndClosingKeepsEverything) {
    {
        engine::LogFile log;
        log.open(file("old.log"));
        log.append("first");
        log.open(file("new.log"));
        log.append("second");
        // An empty path closes the current file without opening another.
        log.open({});
        log.append("dropped: no file is open");
        // Opening an existing file adds to it, so "second" must still be there before "third".
        log.open(file("new.log"));
        log.append("third");
    }  // destroyed without a flush
    EXPECT_EQ(lines(file("old.log")), std::vector<std::string>{"first"});
    EXPECT_EQ(lines(file("new.log")), (std::vector<std::string>{"second", "third"}));
}

TEST_F(LogFileTest, AnUnwritableFileIsIgnored) {
    engine::LogFile log;
    // The folder does not exist, so the open fails, and the append and flush below must do
    // nothing.
    log.open(file("missing-folder/x.log"));
    EXPECT_FALSE(log.isOpen());
    log.append("nowhere");
    log.flush();
}

TEST_F(LogFileTest, ACrashWritesOutTheQueuedLines) {
    const auto path = file("crash.log");
    // The crash has to happen in a child process, as it would otherwise end the test run itself.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::setQuiet(true);
        engine::Log::writeOutOnFatalErrors();
        engine::Log::mirrorToFile(path);
        for (int i = 0; i < 20000; ++i) engine::Log::write("Crash", "line " + std::to_string(i));
        raise(SIGSEGV);
        // Reached only if the signal did not end the process; the exit code 0 then fails the
        // parent's check.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto written = lines(path);
    // Enough lines that the last ones are still queued at the crash. One the writer was handing over may
    // appear twice; none is lost.
    ASSERT_GE(written.size(), 20000u);
    // The first line shows that the start was kept; the last two are the ones most likely to be
    // still queued at the crash.
    for (int i : {0, 19998, 19999})
        EXPECT_NE(std::find(written.begin(), written.end(), "[Crash] line " + std::to_string(i)), written.end()) << i;
}

}  // namespace
