// Each step is written once for both back ends: types both accept, keys instead of auto-increment.
#include "rewardserver/Schema.h"

#include <string>
#include <vector>

namespace rewardserver {
namespace {

// Step N takes the database from version N - 1 to N.
const std::vector<std::vector<const char*>>& steps() {
    static const std::vector<std::vector<const char*>> all = {
        // 1: the reference server's first table (older files already hold it).
        {"CREATE TABLE IF NOT EXISTS reviews ("
         " review_id TEXT PRIMARY KEY, game_id TEXT, device_id TEXT, currency TEXT, item_name TEXT,"
         " item_value DOUBLE PRECISION, amount DOUBLE PRECISION, email TEXT, account TEXT, status TEXT,"
         " created_at BIGINT)"},
        // 2: the review workflow, the per-device ledger rows, configuration history and fetch counts.
        {"ALTER TABLE reviews ADD COLUMN achievement TEXT",
         "ALTER TABLE reviews ADD COLUMN payout_ref TEXT",
         "ALTER TABLE reviews ADD COLUMN reason TEXT",
         "ALTER TABLE reviews ADD COLUMN decided_at BIGINT",
         "CREATE INDEX reviews_by_device ON reviews (device_id, currency)",
         "CREATE INDEX reviews_by_state ON reviews (status, created_at)",
         "CREATE TABLE review_steps (review_id TEXT NOT NULL, step TEXT NOT NULL, detail TEXT, at BIGINT NOT NULL)",
         "CREATE INDEX review_steps_by_review ON review_steps (review_id)",
         "CREATE TABLE ledgers (device_id TEXT NOT NULL, currency TEXT NOT NULL, PRIMARY KEY (device_id, currency))",
         "CREATE TABLE config_versions (version BIGINT PRIMARY KEY, document TEXT NOT NULL, note TEXT,"
         " created_at BIGINT NOT NULL)",
         "CREATE TABLE fetch_counts (hour BIGINT PRIMARY KEY, fetches BIGINT NOT NULL)"},
        // 3: the game's own request ids, so a resubmit finds its first review and a withdrawal its request.
        {"ALTER TABLE reviews ADD COLUMN request_id TEXT",
         "CREATE UNIQUE INDEX reviews_by_request ON reviews (device_id, request_id)"},
        // 4: what the server found on each request and where it came from, who decided, the operators' audit.
        {"ALTER TABLE reviews ADD COLUMN flags TEXT",
         "ALTER TABLE reviews ADD COLUMN client_address TEXT",
         "CREATE INDEX reviews_by_email ON reviews (email)",
         "CREATE INDEX reviews_by_account ON reviews (account)",
         "CREATE INDEX reviews_by_created ON reviews (created_at, review_id)",
         "ALTER TABLE review_steps ADD COLUMN operator TEXT",
         "CREATE TABLE audit (id TEXT PRIMARY KEY, at_ms BIGINT NOT NULL, operator TEXT NOT NULL,"
         " action TEXT NOT NULL, subject TEXT, detail TEXT)",
         "CREATE INDEX audit_by_time ON audit (at_ms)"},
    };
    return all;
}

}  // namespace

long long Schema::VersionOf(SqlSession& session) {
    const SqlRows rows = session.query("SELECT MAX(version) FROM schema_version");
    return rows.empty() || rows[0].text(0).empty() ? 0 : rows[0].integer(0);
}

long long Schema::Migrate(SqlDatabase& database) {
    // A current schema is only read, so a role that may read and write rows but not create tables runs the server.
    long long found = -1;
    try {
        database.transact([&](SqlSession& session) { found = VersionOf(session); });
    } catch (const SqlError&) {
        found = -1;  // no version table yet: the steps below create it
    }
    if (found == currentVersion) return found;
    found = -1;
    for (;;) {
        bool done = false;
        database.transact([&](SqlSession& session) {
            // A second server waits here, then finds the work done. The lock comes before the table exists:
            // two servers creating it at once would otherwise collide in PostgreSQL's catalogue.
            session.lockName("schema_version");
            session.execute("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
            const long long version = VersionOf(session);
            if (found < 0) found = version;
            if (version > currentVersion)
                throw SqlError("the database has schema version " + std::to_string(version) +
                               ", newer than this server's " + std::to_string(currentVersion));
            if (version == currentVersion) {
                done = true;
                return;
            }
            for (const char* statement : steps()[static_cast<size_t>(version)]) session.execute(statement);
            session.execute("DELETE FROM schema_version");
            session.execute("INSERT INTO schema_version (version) VALUES (?1)", {version + 1});
        });
        if (done) return found;
    }
}

}  // namespace rewardserver
