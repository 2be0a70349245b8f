// Entries are keyed by a random id, so servers sharing a database never collide; time orders them.
#include "rewardserver/AuditLog.h"

#include <chrono>

#include "rewardserver/ConsoleAuth.h"

namespace rewardserver {

// Appends audit rows through the session its caller already has open, and reads them back in a
// separate transaction that Newest opens itself.
void AuditLog::Record(SqlSession& session, const std::string& operatorName, const std::string& action,
                      const std::string& subject, const std::string& detail) {
    const long long atMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    session.execute(
        "INSERT INTO audit (id, at_ms, operator, action, subject, detail) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
        {ConsoleAuth::RandomToken().substr(0, 24), atMs, operatorName, action, subject, detail});
}

std::vector<AuditLog::Entry> AuditLog::Newest(long long limit) {
    std::vector<Entry> entries;
    _database.transact([&](SqlSession& session) {
        // Rows of the same millisecond fall back to the id. As ids are random, that keeps their
        // order the same from one read to the next but does not tell which was written first, and
        // it settles which of them fall inside the limit.
        for (const SqlRow& row : session.query("SELECT at_ms, operator, action, subject, detail FROM audit"
                                               " ORDER BY at_ms DESC, id DESC LIMIT ?1",
                                               {limit}))
            entries.push_back({row.integer(0), row.text(1), row.text(2), row.text(3), row.text(4)});
    });
    return entries;
}

}  // namespace rewardserver
