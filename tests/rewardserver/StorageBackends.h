// Runs a test on each storage back end: SQLite in memory, and a fresh database of the test PostgreSQL.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PostgresCluster.h"
#include "rewardserver/Schema.h"
#include "rewardserver/SqlDatabase.h"

namespace testing_support {

// The --db text for a new, empty database of `kind`; "" after a test failure saying why.
inline std::string NewDatabaseText(const std::string& kind, const std::string& sqliteFile = ":memory:") {
    if (kind == "sqlite") return sqliteFile;
    auto& cluster = PostgresCluster::Shared();
    const std::string uri = cluster.NewDatabase();
    if (uri.empty()) ADD_FAILURE() << "PostgreSQL tests need a running cluster: " << cluster.error();
    return uri;
}

class OnEachBackend : public testing::TestWithParam<std::string> {
  protected:
    // A migrated database, or nullptr after a failure.
    std::unique_ptr<rewardserver::SqlDatabase> openDatabase() {
        const std::string where = NewDatabaseText(GetParam());
        if (where.empty()) return nullptr;
        auto database = rewardserver::SqlDatabase::Open(where);
        rewardserver::Schema::Migrate(*database);
        return database;
    }
};

inline std::string BackendName(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}

}  // namespace testing_support

#define BRIXEL_ON_EACH_BACKEND(suite)                                                 \
    INSTANTIATE_TEST_SUITE_P(Storage, suite, testing::Values("sqlite", "postgresql"), \
                             testing_support::BackendName)
