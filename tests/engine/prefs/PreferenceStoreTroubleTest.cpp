// A preference file that cannot be written: the game plays on from memory, keeps the writes and retries them.
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Log.h"
#include "tests/engine/prefs/PrefTestDir.h"
#include "tests/support/WriteLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using engine::PreferenceStore;
using testsupport::WriteLock;
namespace fs = std::filesystem;

// Runs frames until the store saves again, as the game would while the writer retries on its own.
bool framesUntilSaving(PreferenceStore& store) {
    for (int i = 0; i < 1000 && !store.saving(); ++i) {
        store.commitFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return store.saving();
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PreferenceStoreTroubleTest : public PrefTestDir {};

// Frames until every durable-write question has its answer.
void framesUntilAnswered(PreferenceStore& store) {
    for (int i = 0; i < 1000 && store.durableWaits() > 0; ++i) {
        store.commitFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST_F(PreferenceStoreTroubleTest, ADurableWriteIsAnsweredOnlyOnceItsFrameIsOnDiskOrFailed) {
    PreferenceStore store(file());
    std::vector<bool> answers;
    store.setString("marker", "first");
    store.whenDurable([&](bool durable) {
        answers.push_back(durable);
        // What the answer finds on disk is the frame it waited for.
        EXPECT_EQ(PreferenceStore(file()).getString("marker"), "first");
    });
    EXPECT_TRUE(answers.empty()) << "never at once, never blocking";
    framesUntilAnswered(store);
    EXPECT_EQ(answers, std::vector<bool>{true});

    {
        WriteLock lock(file());
        ASSERT_TRUE(lock.locked());
        store.setString("marker", "second");
        store.whenDurable([&](bool durable) { answers.push_back(durable); });
        framesUntilAnswered(store);
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false})) << "a failed write is answered, not waited out";
    EXPECT_TRUE(framesUntilSaving(store));

    PreferenceStore memory("");
    memory.whenDurable([&](bool durable) { answers.push_back(durable); });
    EXPECT_EQ(answers.size(), 3u) << "a store kept in memory answers at once";
}

TEST_F(PreferenceStoreTroubleTest, WritesToALockedFileAreKeptRetriedAndReportedOncePerOutage) {
    PreferenceStore store(file());
    std::vector<std::string> troubles;
    store.setSaveTroubleHandler([&](const std::string& problem) { troubles.push_back(problem); });
    store.setInt("level", 1);
    ASSERT_TRUE(store.flush());

    for (int outage = 1; outage <= 2; ++outage) {
        SCOPED_TRACE("outage " + std::to_string(outage));
        {
            WriteLock lock(file());
            ASSERT_TRUE(lock.locked());
            store.setInt("level", 10 * outage);
            EXPECT_FALSE(store.flush()) << "a failed commit must not count as saved";
            EXPECT_FALSE(store.saving());
            EXPECT_NE(store.problem().find("locked"), std::string::npos) << store.problem();
            store.setInt("level", 10 * outage + 1);
            store.setString("later", "kept");
            for (int frame = 0; frame < 5; ++frame) store.commitFrame();
            EXPECT_EQ(troubles.size(), static_cast<size_t>(outage)) << "one report per outage, not per frame";
            EXPECT_EQ(store.getInt("level"), 10 * outage + 1) << "play goes on from memory";
        }
        EXPECT_TRUE(framesUntilSaving(store)) << "the writer retries by itself once the lock is gone";
        EXPECT_TRUE(store.flush());
        PreferenceStore reopened(file());
        EXPECT_EQ(reopened.getInt("level"), 10 * outage + 1);
        EXPECT_EQ(reopened.getString("later"), "kept");
    }
}

// What keeps the file from being written at start, and how it goes away again.
struct Obstacle {
    const char* name;
    void (*beforeStart)(const fs::path& folder);  // in the test, before the game process starts
    bool (*inGame)();                             // in the game process, before the store opens
    void (*liftOutside)(const fs::path& folder);  // in the test, while the game plays on
    bool (*liftInGame)();                         // in the game process
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }

constexpr auto kReadOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

const Obstacle kReadOnlyFolder{
    "ReadOnlyFolder",
    [](const fs::path& folder) { fs::permissions(folder, kReadOnly); },
    // Permissions do not stop root: play as an ordinary user.
    [] { return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0); },
    [](const fs::path& folder) {
        fs::permissions(folder, fs::perms::all);
        fs::permissions(folder / "prefs.db", fs::perms::all);
    },
    [] { return true; },
};

// A file size limit of zero fails every write as a full disk does.
const Obstacle kFullDisk{
    "FullDisk",
    [](const fs::path&) {},
    [] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    },
    [](const fs::path&) {},
    [] {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = limit.rlim_max;
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    },
};

// The game process; returns a bit per failed expectation, 0 when all held.
int playPastTheObstacle(const Obstacle& obstacle, const fs::path& file, int readyFd, int goFd) {
    engine::Log::setQuiet(true);
    if (!obstacle.inGame()) return 1;
    int failed = 0;
    {
        PreferenceStore store(file);
        if (store.getInt("level") != 7 || store.getString("name") != "saved") failed |= 2;
        if (store.saving() || store.problem().empty()) failed |= 4;
        store.setInt("level", 8);
        if (store.flush()) failed |= 8;
        char byte = 1;
        if (write(readyFd, &byte, 1) != 1 || read(goFd, &byte, 1) != 1) return failed | 16;
        if (!obstacle.liftInGame()) failed |= 1;
        if (!framesUntilSaving(store)) failed |= 32;
        if (!store.flush()) failed |= 64;
    }
    return failed;
}

class PreferenceStoreObstacleTest : public PrefTestDir, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(PreferenceStoreObstacleTest, AtStartTheFileIsReadAsItIsAndSavedOnceWritable) {
    const fs::path folder = _dir / "saves";
    fs::create_directories(folder);
    const fs::path path = folder / "prefs.db";
    {
        PreferenceStore store(path);
        store.setInt("level", 7);
        store.setString("name", "saved");
    }
    const std::string original = contents(path);
    GetParam().beforeStart(folder);

    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(playPastTheObstacle(GetParam(), path, ready[1], go[0]));

    char byte = 0;
    const bool childReady = read(ready[0], &byte, 1) == 1;
    EXPECT_TRUE(childReady);
    EXPECT_EQ(contents(path), original) << "nothing may replace the file it could not write";
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << "a sound file was moved aside";
    GetParam().liftOutside(folder);
    EXPECT_EQ(write(go[1], &byte, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): 1 set-up, 2 loaded, 4 reported, 8 flush, 16 pipe, "
                                         "32 retried, 64 saved";

    PreferenceStore reopened(path);
    EXPECT_EQ(reopened.getInt("level"), 8);
    EXPECT_EQ(reopened.getString("name"), "saved");
}

INSTANTIATE_TEST_SUITE_P(Obstacles, PreferenceStoreObstacleTest, ::testing::Values(kReadOnlyFolder, kFullDisk),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

namespace {

// Another process holds the file in exclusive locking mode, with its latest commit still in the write-ahead log
// (balance 25 there, 12.5 in the main file). The game waits a while for the file; a file it still cannot read
// is neither read stale nor written over.
class PreferenceStoreHeldTest : public PrefTestDir {};

// The other process: takes the lock with a commit to the log, then holds it until told or `holdMs` passed.
[[noreturn]] void holdTheFile(const fs::path& file, int readyFd, int releaseFd, int holdMs) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    const bool locked =
        sqlite3_exec(db,
                     "PRAGMA locking_mode=EXCLUSIVE; PRAGMA wal_autocheckpoint=0;"
                     "UPDATE prefs SET value = '25' WHERE key = 'balance'",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    char byte = locked ? 1 : 0;
    if (write(readyFd, &byte, 1) != 1) _exit(1);
    if (holdMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    else if (read(releaseFd, &byte, 1) != 1) _exit(1);
    sqlite3_close(db);
    _exit(0);
}

// The game: what it read, whether it saved; 0 when it behaved as `expectRead` says.
int playWhileHeld(const fs::path& file, const std::string& expectRead, bool expectSaving, int doneFd, int goFd) {
    engine::Log::setQuiet(true);
    int failed = 0;
    {
        PreferenceStore store(file, {.patience = std::chrono::milliseconds(1500), .keptTogether = {}});
        if (store.getString("balance") != expectRead) failed |= 2;
        store.setString("balance", "13.5");
        store.setInt("marker", 1);
        if (store.flush() != expectSaving) failed |= 4;
        char byte = 1;
        if (write(doneFd, &byte, 1) != 1 || read(goFd, &byte, 1) != 1) return failed | 16;
        // Long after the lock is gone the file is still never written in this run.
        for (int i = 0; i < 40; ++i) {
            store.commitFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (store.flush() != expectSaving) failed |= 8;
    }
    return failed;
}

TEST_F(PreferenceStoreHeldTest, ALockLiftedInTimeIsWaitedForAndOneThatStaysLeavesTheFileUntouched) {
    const struct {
        const char* name;
        int holdMs;  // 0: until the game has played
        const char* read;
        bool saves;
        const char* after;
    } cases[] = {{"lifted after 300 ms", 300, "25", true, "13.5"}, {"held throughout", 0, "", false, "25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file().string() + suffix);
        {
            PreferenceStore store(file());
            store.setString("balance", "12.5");
        }
        int ready[2], release[2], done[2], go[2];
        ASSERT_EQ(pipe(ready) | pipe(release) | pipe(done) | pipe(go), 0);
        const pid_t holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) holdTheFile(file(), ready[1], release[0], c.holdMs);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        ASSERT_EQ(byte, 1) << "the other process took the lock";
        const pid_t game = fork();
        ASSERT_GE(game, 0);
        if (game == 0) _exit(playWhileHeld(file(), c.read, c.saves, done[1], go[0]));
        EXPECT_EQ(read(done[0], &byte, 1), 1);
        if (c.holdMs == 0) {
            EXPECT_EQ(write(release[1], &byte, 1), 1);
        }
        int status = 0;
        waitpid(holder, &status, 0);
        EXPECT_EQ(write(go[1], &byte, 1), 1);
        waitpid(game, &status, 0);
        for (int* fds : {ready, release, done, go})
            for (int i = 0; i < 2; ++i) close(fds[i]);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks (bits): 2 read, 4 first flush, 8 later flush, 16 pipe";
        PreferenceStore reopened(file());
        EXPECT_EQ(reopened.getString("balance"), c.after);
        EXPECT_EQ(reopened.hasKey("marker"), c.saves) << "nothing of a run that could not read the file is written";
    }
}

}  // namespace
