// The server's own schema migrations: older databases keep their requests, newer ones are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "StorageBackends.h"
#include "rewardserver/ReviewStore.h"

namespace rewardserver {
namespace {

// Runs the migration against databases in three conditions: an unversioned one with a request
// already in it, an empty one that several connections migrate at the same moment, and one marked
// with a version above the current one. The first test goes on to use ReviewStore on the migrated
// tables, which shows that the old row works as a live request and was not merely kept.
class SchemaMigration : public testing_support::OnEachBackend {};

TEST_P(SchemaMigration, AnOlderDatabaseKeepsItsRequestsAndJoinsTheReviewWorkflow) {
    const std::string where = testing_support::NewDatabaseText(GetParam());
    ASSERT_FALSE(where.empty());
    auto database = SqlDatabase::Open(where);
    // What the first reference server wrote: one table, no version.
    database->transact([](SqlSession& session) {
        // This layout has a status column where the store reports a state, so the check for
        // "pending" below also covers carrying that value over.
        session.execute(
            "CREATE TABLE reviews (review_id TEXT PRIMARY KEY, game_id TEXT, device_id TEXT, currency TEXT,"
            " item_name TEXT, item_value REAL, amount REAL, email TEXT, account TEXT, status TEXT,"
            " created_at INTEGER)");
        session.execute(
            "INSERT INTO reviews VALUES ('R-old', 'brixel', 'device-1', 'PayPal', 'PayPal $5', 5, 7,"
            " 'p@example.com', 'acct', 'pending', 1700000000)");
    });
    // Migrate returns the version it found, 0 for a database without one. The second call
    // therefore finds the current version.
    EXPECT_EQ(Schema::Migrate(*database), 0);
    EXPECT_EQ(Schema::Migrate(*database), Schema::currentVersion);  // once only

    // The clock stands 100 seconds after the old row's creation, and with an expiry time of 0 the
    // row is still expected to be pending.
    ReviewStore store(*database, 0, [] { return 1700000100LL; });
    const auto listed = store.RequestsOf("device-1");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].state, "pending");
    // The old request still holds its value in the ledger, and can be decided.
    EXPECT_EQ(store.Submit({"brixel", "device-1", "PayPal", "PayPal $5", 5, 7, "", "", "", "{}", ""}).reason,
              "the balance is already held by earlier requests");
    EXPECT_EQ(store.Approve("R-old", "TX-9"), ReviewStore::Outcome::changed);
    EXPECT_EQ(store.Find("R-old")->payoutRef, "TX-9");
}

TEST_P(SchemaMigration, ServersStartingTogetherMigrateOnceAndANewerSchemaIsRefused) {
    const auto file =
        std::filesystem::temp_directory_path() / ("together_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    const std::string where = testing_support::NewDatabaseText(GetParam(), file.string());
    ASSERT_FALSE(where.empty());
    std::vector<std::unique_ptr<SqlDatabase>> servers;
    // Each server gets its own connection, opened before any thread starts, so the migrations
    // themselves compete.
    for (int i = 0; i < 4; ++i) servers.push_back(SqlDatabase::Open(where));
    std::vector<std::thread> starts;
    std::atomic<int> failures{0};
    for (auto& server : servers)
        starts.emplace_back([&server, &failures] {
            // An exception leaving a thread's function would terminate the whole test process, so
            // it is counted here and checked after the joins.
            try {
                Schema::Migrate(*server);
            } catch (const SqlError&) {
                ++failures;
            }
        });
    for (auto& start : starts) start.join();
    EXPECT_EQ(failures, 0);
    servers[0]->transact([](SqlSession& session) {
        EXPECT_EQ(Schema::VersionOf(session), Schema::currentVersion);
        session.execute("UPDATE schema_version SET version = 99");
    });
    EXPECT_THROW(Schema::Migrate(*servers[1]), SqlError);
    // Closes the connections before their files are removed.
    servers.clear();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
}

BRIXEL_ON_EACH_BACKEND(SchemaMigration);

}  // namespace
}  // namespace rewardserver
