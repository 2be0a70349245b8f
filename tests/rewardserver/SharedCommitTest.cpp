// Write transactions queued on one SQLite file share a commit: each keeps its own outcome, and none returns before
// the commit that holds its work.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "rewardserver/SqlDatabase.h"

namespace rewardserver {
namespace {

TEST(SharedCommit, QueuedWritersKeepTheirOwnOutcomeAndReturnOnlyOnceCommitted) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("brixel_shared_commit_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    auto database = SqlDatabase::Open(file.string());
    database->transact([](SqlSession& session) { session.execute("CREATE TABLE rows (id INTEGER PRIMARY KEY)"); });

    constexpr int writers = 24;
    std::vector<int> seenAtReturn(writers, -1);
    std::vector<std::thread> threads;
    for (int id = 0; id < writers; ++id) {
        threads.emplace_back([&, id] {
            const bool fails = id % 4 == 3;
            try {
                database->transact([&](SqlSession& session) {
                    session.execute("INSERT INTO rows (id) VALUES (?1)", {static_cast<long long>(id)});
                    // Long enough for the others to queue behind it.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    if (fails) throw std::runtime_error("refused");
                });
                EXPECT_FALSE(fails) << id;
            } catch (const std::runtime_error& error) {
                EXPECT_TRUE(fails) << id << ": " << error.what();
            }
            // A reading connection sees only what is committed.
            database->read([&](SqlSession& session) {
                seenAtReturn[static_cast<size_t>(id)] = static_cast<int>(
                    session.query("SELECT COUNT(*) FROM rows WHERE id = ?1", {static_cast<long long>(id)})[0].integer(0));
            });
        });
    }
    for (auto& thread : threads) thread.join();
    for (int id = 0; id < writers; ++id) EXPECT_EQ(seenAtReturn[static_cast<size_t>(id)], id % 4 == 3 ? 0 : 1) << id;

    // And so does a later process.
    database.reset();
    auto reopened = SqlDatabase::Open(file.string());
    long long kept = 0;
    reopened->read([&](SqlSession& session) { kept = session.query("SELECT COUNT(*) FROM rows")[0].integer(0); });
    EXPECT_EQ(kept, writers - writers / 4);
    reopened.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

}  // namespace
}  // namespace rewardserver
