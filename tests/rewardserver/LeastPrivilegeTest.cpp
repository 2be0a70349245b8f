// The server process on PostgreSQL as a role that may only read and write rows: it runs on a current schema and
// is refused, saying why, where it would have to create the tables.
#include <gtest/gtest.h>
#include <httplib.h>

#include "InProcessServer.h"
#include "PostgresCluster.h"
#include "RewardServerProcess.h"

namespace {

using testing_support::PostgresCluster;
using testing_support::RewardServerProcess;

std::string databaseName(const std::string& uri) {
    const auto start = uri.find("@/") + 2;
    return uri.substr(start, uri.find('?') - start);
}

// A login role with SELECT, INSERT, UPDATE and DELETE on the tables there are now, and nothing else.
std::string rowsOnlyRole(const PostgresCluster& cluster, const std::string& database) {
    const std::string role = database + "_rows";
    for (const std::pair<std::string, std::string>& step :
         {std::pair<std::string, std::string>{"postgres", "CREATE ROLE " + role + " LOGIN"},
          {"postgres", "GRANT CONNECT ON DATABASE " + database + " TO " + role},
          {database, "REVOKE CREATE ON SCHEMA public FROM PUBLIC"},
          {database, "GRANT USAGE ON SCHEMA public TO " + role},
          {database, "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + role}}) {
        const std::string error = cluster.Execute(step.first, step.second);
        EXPECT_EQ(error, "") << step.second;
    }
    return role;
}

TEST(LeastPrivilege, ARoleThatOnlyReadsAndWritesRowsRunsTheServerOnACurrentSchema) {
    auto& cluster = PostgresCluster::Shared();
    const std::string owned = cluster.NewDatabase();
    ASSERT_FALSE(owned.empty()) << cluster.error();
    {
        // The owner's first start creates the tables.
        RewardServerProcess first{{"--db", owned}};
        ASSERT_TRUE(first.running());
    }
    const std::string database = databaseName(owned);
    const std::string role = rowsOnlyRole(cluster, database);
    RewardServerProcess server{{"--db", cluster.uriOf(database, role)}};
    ASSERT_TRUE(server.running());
    httplib::Client client(server.host());
    const auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_FALSE(testing_support::redeemThrough(client, "device-1", 5, 7).empty());
}

TEST(LeastPrivilege, ARoleThatCannotCreateTablesIsRefusedOnAnEmptyDatabase) {
    auto& cluster = PostgresCluster::Shared();
    const std::string empty = cluster.NewDatabase();
    ASSERT_FALSE(empty.empty()) << cluster.error();
    const std::string database = databaseName(empty);
    const std::string role = rowsOnlyRole(cluster, database);
    std::string standardError;
    EXPECT_EQ(RewardServerProcess::RunToExit({"--port", "0", "--key", RewardServerProcess::key, "--db",
                                              cluster.uriOf(database, role)},
                                             standardError),
              1);
    EXPECT_NE(standardError.find("permission denied"), std::string::npos) << standardError;
}

}  // namespace
