// The served configuration and its earlier versions: replaced whole and valid, rolled back in one step.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "rewardserver/ReviewStore.h"
#include "reward/config/QivConfig.h"

namespace rewardserver {

class ConfigHistory {
  public:
    struct Version {
        long long version = 0;
        std::string note;
        long long createdAt = 0;
        size_t bytes = 0;
    };
    struct Served {
        long long version = 0;
        std::string document;
    };
    struct Change {
        bool accepted = false;
        bool needsConfirmation =
            false;              // the document closes or changes cash-out for players; see `differences`
        long long version = 0;  // the new version when accepted
        std::string error;      // why it was refused
        std::vector<std::string> differences;
    };

    ConfigHistory(SqlDatabase& database, ReviewStore::Seconds now);

    // At start: the file's document becomes the first version of an empty history (throws std::runtime_error
    // when the game could not read it), or, when `replace` is set and it differs from the one served, a new
    // version if it passes the checks of Replace. A refused document leaves the served version; the change
    // says why.
    Change Adopt(const std::string& document, const std::string& note, bool replace, bool confirmed);
    // Re-read from the database at most every second, so servers sharing it follow each other's changes; while
    // the database does not answer, the version last read is served. Throws SqlError only before any was read.
    Served Current();
    // Refused whole when the game's parser does not accept it; a document that closes cash-out or drops or
    // changes a currency or tier needs `confirmed`. Tiers are compared with the last version in which
    // cash-out was open, so closing cash-out in between does not let a changed tier pass unseen.
    Change Replace(const std::string& document, const std::string& note, bool confirmed,
                   const std::string& operatorName = "admin");
    // Serves an earlier version again, as a new version.
    Change Rollback(long long version, bool confirmed, const std::string& operatorName = "admin");
    std::vector<Version> History(long long limit);
    std::optional<std::string> Document(long long version);

    // What players lose or see changed when `after` replaces `before`.
    static std::vector<std::string> CashOutChanges(const QivNS::QivConfig& before,
                                                   const QivNS::QivConfig& after);

    static constexpr const char* startOperator = "(server start)";

  private:
    Served load();
    void keepLocked(Served served, std::chrono::steady_clock::time_point at);
    void keep(const Change& change, const std::string& document);
    Change replaceAs(const std::string& document, const std::string& note, bool confirmed,
                     const std::string& operatorName, const std::string& action);
    static std::optional<std::string> Document(SqlSession& session, long long version);
    Change replaceLocked(SqlSession& session, const std::string& document, const QivNS::QivConfig& parsed,
                         const std::string& note, bool confirmed, const std::string& operatorName,
                         const std::string& action);

    SqlDatabase& _database;
    ReviewStore::Seconds _now;
    std::mutex _mutex;
    std::optional<Served> _cached;
    std::chrono::steady_clock::time_point _cachedAt;
    bool _reloading = false;
};

}  // namespace rewardserver
