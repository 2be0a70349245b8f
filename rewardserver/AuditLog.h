// Who did what in the console: every decision, configuration change and rollback, newest first.
#pragma once

#include <string>
#include <vector>

#include "rewardserver/SqlDatabase.h"

namespace rewardserver {

class AuditLog {
  public:
    struct Entry {
        long long atMs = 0;  // milliseconds since 1970
        std::string operatorName, action, subject, detail;
    };

    explicit AuditLog(SqlDatabase& database) : _database(database) {}

    // Written in the transaction of the change itself, so a change is never without its entry.
    static void Record(SqlSession& session, const std::string& operatorName, const std::string& action,
                       const std::string& subject, const std::string& detail);
    std::vector<Entry> Newest(long long limit);

  private:
    SqlDatabase& _database;
};

}  // namespace rewardserver
