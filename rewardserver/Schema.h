// The server's tables, created and migrated by the server itself; the version lives in the database.
#pragma once

#include "rewardserver/SqlDatabase.h"

namespace rewardserver {

class Schema {
  public:
    static constexpr long long currentVersion = 4;

    // Brings the database to the current version, one transaction per step; several servers starting at once
    // on one database migrate it once. A database already current is only read. Returns the version found
    // before. Throws SqlError for a database written by a newer server.
    static long long Migrate(SqlDatabase& database);
    static long long VersionOf(SqlSession& session);
};

}  // namespace rewardserver
