// Kills a process mid-write again and again: the file must always hold one whole, recent frame.
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/prefs/PrefTestDir.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using engine::PreferenceStore;

std::string payload(int frame) { return std::string(3000 + frame % 1000, static_cast<char>('a' + frame % 26)); }

// One frame whose keys must agree with each other, including a value spanning several pages and a delete.
void writeFrame(PreferenceStore& store, int frame) {
    if (frame % 50 == 0) store.deleteAll();
    store.setInt("frame", frame);
    store.setString("check", std::to_string(frame));
    store.setFloat("eighths", static_cast<float>(frame) / 8.0f);
    store.setString("payload", payload(frame));
    if (frame % 2) store.setInt("odd", frame);
    else store.deleteKey("odd");
}

// Returns the frame the store holds after checking that all its keys belong to that one frame.
int expectOneWholeFrame(const PreferenceStore& store) {
    int frame = store.getInt("frame");
    if (frame == 0) {
        EXPECT_TRUE(store.keys().empty());
        return 0;
    }
    EXPECT_EQ(store.getString("check"), std::to_string(frame));
    EXPECT_EQ(store.getFloat("eighths"), static_cast<float>(frame) / 8.0f);
    EXPECT_EQ(store.getString("payload"), payload(frame));
    EXPECT_EQ(store.getInt("odd", -1), frame % 2 ? frame : -1);
    EXPECT_EQ(store.keys().size(), frame % 2 ? 5u : 4u);
    return frame;
}

// Child: writes frames forever, reporting every frame that a flush confirmed written; most frames are only
// handed over with commitFrame, so kills also land while queued frames are being merged and committed.
[[noreturn]] void writeFramesUntilKilled(const std::filesystem::path& file, int reportFd) {
    engine::Log::setQuiet(true);
    PreferenceStore store(file);
    for (int frame = store.getInt("frame") + 1;; ++frame) {
        writeFrame(store, frame);
        store.commitFrame();
        if (frame % 3 == 0) {
            store.flush();
            std::string line = std::to_string(frame) + "\n";
            if (write(reportFd, line.data(), line.size()) < 0) _exit(2);
        }
    }
}

// Reads the child's reports until `wanted` lines arrived, or until end of file when `wanted` is 0.
// Returns the highest frame reported, or -1 when the child went silent.
int readReports(int fd, int wanted, std::string& pending) {
    int highest = 0;
    int seen = 0;
    while (wanted == 0 || seen < wanted) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 10000) <= 0) return -1;
        char buffer[256];
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        pending.append(buffer, static_cast<size_t>(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            highest = std::max(highest, std::stoi(pending.substr(0, end)));
            ++seen;
        }
    }
    return highest;
}

class PreferenceStoreCrashTest : public PrefTestDir {};

TEST_F(PreferenceStoreCrashTest, KillNineNeverLosesAConfirmedFrameOrLeavesHalfOfOne) {
    int durable = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeFramesUntilKilled(file(), pipeFds[1]);
        }
        close(pipeFds[1]);

        std::string pending;
        int reported = readReports(pipeFds[0], 1 + run % 4, pending);
        usleep(static_cast<useconds_t>((run * 397) % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        int late = readReports(pipeFds[0], 0, pending);  // lines written before the kill still count
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died by itself";
        ASSERT_GT(reported, 0) << "the writer reported nothing";
        durable = std::max({durable, reported, late});

        PreferenceStore reopened(file());
        int frame = expectOneWholeFrame(reopened);
        EXPECT_GE(frame, durable);
        if (HasFailure()) return;
    }
}

}  // namespace
