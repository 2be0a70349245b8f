// Versions are numbered in one sequence under a table lock, so two servers never hand out one number twice.
#include "rewardserver/ConfigHistory.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "rewardserver/AuditLog.h"
#include "reward/store/QivNumberText.h"

namespace rewardserver {
namespace {

// Stores configuration documents as numbered versions, the highest being the one served, and keeps
// that one cached in memory. Adopt, Replace and Rollback all parse the document, lock the table
// and go through replaceLocked, which compares it with an earlier version, asks for confirmation
// if players would lose something, and otherwise inserts the version with its audit entry. After
// the transaction they hand the result to keep, which updates the cache under the mutex that
// Current also uses. Current reloads the cache when it is older than a second.
std::string describe(const QivNS::QivItem& item) {
    return "\"" + item.name + "\" (" + QivNS::FormatDouble(item.value) + ")";
}

}  // namespace

ConfigHistory::ConfigHistory(SqlDatabase& database, ReviewStore::Seconds now)
    : _database(database), _now(std::move(now)) {}

std::vector<std::string> ConfigHistory::CashOutChanges(const QivNS::QivConfig& before,
                                                       const QivNS::QivConfig& after) {
    std::vector<std::string> changes;
    if (before.isSuccess && !after.isSuccess)
        changes.push_back("the success flag is false: cash-out closes for every player");
    // A closed configuration is not compared tier by tier. Those differences come up when a later
    // document opens cash-out again, because replaceLocked then compares it with the last open
    // version.
    if (!after.isSuccess) return changes;
    for (const auto& currency : before.currencyMap) {
        const auto* kept = after.Find(currency.currency);
        if (!kept) {
            changes.push_back("currency " + currency.currency + " is dropped");
            continue;
        }
        // Players hold a tier by its position in the list, so a tier that moves is a changed tier.
        for (size_t tier = 0; tier < currency.items.size(); ++tier) {
            // Swapping tiers 0 and 1 is thus reported as two changes, while tiers appended after
            // the old ones are not reported at all, since only positions of the old list are
            // visited.
            const auto& old = currency.items[tier];
            if (tier >= kept->items.size())
                changes.push_back(currency.currency + " tier " + std::to_string(tier) + " " + describe(old) +
                                  " is dropped");
            else if (kept->items[tier].name != old.name ||
                     std::fabs(kept->items[tier].value - old.value) > 1e-9)
                changes.push_back(currency.currency + " tier " + std::to_string(tier) + " changes from " +
                                  describe(old) + " to " + describe(kept->items[tier]));
        }
    }
    return changes;
}

ConfigHistory::Served ConfigHistory::load() {
    Served served;
    _database.transact([&](SqlSession& session) {
        const SqlRows rows =
            session.query("SELECT version, document FROM config_versions ORDER BY version DESC LIMIT 1");
        if (!rows.empty()) served = {rows[0].integer(0), rows[0].text(1)};
    });
    return served;
}

ConfigHistory::Served ConfigHistory::Current() {
    std::unique_lock lock(_mutex);
    const auto now = std::chrono::steady_clock::now();
    // Until a first version is cached this never returns early, so each caller then does its own
    // read. Afterwards a caller goes on to the database only if the cache is over a second old and
    // nobody else is reloading.
    if (_cached && (_reloading || now - _cachedAt <= std::chrono::seconds(1))) return *_cached;
    // One request reads the database; the others serve the version they have meanwhile, so a slow or hung
    // database never holds up a configuration fetch once a version is known.
    _reloading = true;
    // The mutex is released for the read; holding it would make the other callers wait for the
    // database after all.
    lock.unlock();
    std::optional<Served> fresh;
    try {
        fresh = load();
    } catch (const SqlError&) {
        lock.lock();
        _reloading = false;
        if (!_cached) throw;
        // Counts the failed attempt as a refresh, so the next try waits until a second after this
        // one began instead of coming with the next request.
        _cachedAt = now;
        return *_cached;
    }
    lock.lock();
    _reloading = false;
    keepLocked(std::move(*fresh), now);
    return *_cached;
}

// The caller holds _mutex. A read that lost to a newer version still renews the time, and that
// time is when the read began, not when it ended.
void ConfigHistory::keepLocked(Served served, std::chrono::steady_clock::time_point at) {
    // A read that began before a change committed must not bring the older version back.
    if (!_cached || served.version >= _cached->version) _cached = std::move(served);
    _cachedAt = at;
}

void ConfigHistory::keep(const Change& change, const std::string& document) {
    // Runs after the transaction has returned, so this server serves its own change at once,
    // without waiting for the cache to age.
    if (!change.accepted) return;
    std::lock_guard lock(_mutex);
    keepLocked({change.version, document}, std::chrono::steady_clock::now());
}

ConfigHistory::Change ConfigHistory::replaceLocked(SqlSession& session, const std::string& document,
                                                   const QivNS::QivConfig& parsed, const std::string& note,
                                                   bool confirmed, const std::string& operatorName,
                                                   const std::string& action) {
    // Needs the lock on config_versions, taken by both callers: the comparison and the next number
    // hold only while no other server can insert.
    Change change;
    const SqlRows versions = session.query("SELECT version FROM config_versions ORDER BY version DESC");
    // Closing compares with what is served; anything else with the last version players could cash out in.
    for (const SqlRow& row : versions) {
        const auto earlier = Document(session, row.integer(0));
        const auto config = earlier ? QivNS::QivConfig::Parse(*earlier) : std::nullopt;
        if (!config) continue;
        // If version 3 is closed and version 2 open, a new open document is compared with 2, and a
        // new closed one with 3, which yields no differences. Stored versions the parser no longer
        // accepts are passed over, and with nothing to compare no confirmation is asked.
        if (!parsed.isSuccess || config->isSuccess) {
            change.differences = CashOutChanges(*config, parsed);
            break;
        }
    }
    // Returns before anything is written; the caller shows the differences and sends the same
    // document again with `confirmed` set.
    if (!change.differences.empty() && !confirmed) {
        change.needsConfirmation = true;
        return change;
    }
    change.version = versions.empty() ? 1 : versions[0].integer(0) + 1;
    session.execute(
        "INSERT INTO config_versions (version, document, note, created_at) VALUES (?1, ?2, ?3, ?4)",
        {change.version, document, note, _now()});
    // Uses the same session as the insert, so version and entry are committed together.
    AuditLog::Record(session, operatorName, action, "version " + std::to_string(change.version), note);
    change.accepted = true;
    return change;
}

ConfigHistory::Change ConfigHistory::Adopt(const std::string& document, const std::string& note, bool replace,
                                           bool confirmed) {
    const auto parsed = QivNS::QivConfig::Parse(document);
    Change change;
    _database.transact([&](SqlSession& session) {
        session.lockTable("config_versions");
        const SqlRows rows =
            session.query("SELECT version, document FROM config_versions ORDER BY version DESC LIMIT 1");
        // With no version stored there is nothing to fall back on, so this throws, whereas with a
        // stored version an unreadable document only sets the error below.
        if (rows.empty() && !parsed)
            throw std::runtime_error(nlohmann::json::accept(document)
                                         ? "the configuration is not one the game can read"
                                         : "the configuration is not JSON");
        // The comparison is of the exact text, so restarting with an unchanged file adds no
        // version, but a change in whitespace alone counts as a different document. `accepted`
        // stays false here, and keep then leaves the cache alone.
        if (!rows.empty() && (!replace || rows[0].text(1) == document)) {
            change.version = rows[0].integer(0);
            return;
        }
        if (!parsed) {
            change.error = "the document is not a configuration the game can read";
            return;
        }
        change = replaceLocked(session, document, *parsed, note, confirmed, startOperator, "config_start");
    });
    keep(change, document);
    return change;
}

ConfigHistory::Change ConfigHistory::Replace(const std::string& document, const std::string& note,
                                             bool confirmed, const std::string& operatorName) {
    return replaceAs(document, note, confirmed, operatorName, "config_replace");
}

ConfigHistory::Change ConfigHistory::replaceAs(const std::string& document, const std::string& note,
                                               bool confirmed, const std::string& operatorName,
                                               const std::string& action) {
    Change change;
    const auto parsed = QivNS::QivConfig::Parse(document);
    if (!parsed) {
        change.error = "the document is not a configuration the game can read; nothing was changed";
        return change;
    }
    _database.transact([&](SqlSession& session) {
        session.lockTable("config_versions");
        change = replaceLocked(session, document, *parsed, note, confirmed, operatorName, action);
    });
    keep(change, document);
    return change;
}

ConfigHistory::Change ConfigHistory::Rollback(long long version, bool confirmed,
                                              const std::string& operatorName) {
    const auto document = Document(version);
    if (!document) {
        Change change;
        change.error = "there is no version " + std::to_string(version);
        return change;
    }
    // Rolling back to version 2 when 5 is the newest writes version 6 with the text of 2. It
    // passes the same parse and confirmation as any replacement, since going back can also drop
    // tiers.
    return replaceAs(*document, "rollback to version " + std::to_string(version), confirmed, operatorName,
                     "config_rollback");
}

std::vector<ConfigHistory::Version> ConfigHistory::History(long long limit) {
    std::vector<Version> versions;
    _database.transact([&](SqlSession& session) {
        for (const SqlRow& row :
             session.query("SELECT version, note, created_at, LENGTH(document) FROM config_versions"
                           " ORDER BY version DESC LIMIT ?1",
                           {limit}))
            versions.push_back(
                {row.integer(0), row.text(1), row.integer(2), static_cast<size_t>(row.integer(3))});
    });
    return versions;
}

std::optional<std::string> ConfigHistory::Document(long long version) {
    std::optional<std::string> document;
    _database.transact([&](SqlSession& session) { document = Document(session, version); });
    return document;
}

// Works inside the caller's transaction, so replaceLocked can read earlier versions under its
// table lock; the public overload opens a transaction for it.
std::optional<std::string> ConfigHistory::Document(SqlSession& session, long long version) {
    const SqlRows rows = session.query("SELECT document FROM config_versions WHERE version = ?1", {version});
    if (rows.empty()) return std::nullopt;
    return rows[0].text(0);
}

}  // namespace rewardserver
