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

    // At start: the file's document becomes the first version of an empty history, or a new version when
    // `replace` is set and it differs from the one served.
    void Adopt(const std::string& document, const std::string& note, bool replace);
    // Re-read from the database at most every second, so servers sharing it follow each other's changes.
    Served Current();
    // Refused whole when the game's parser does not accept it; a document that closes cash-out or drops or
    // changes a currency or tier needs `confirmed`.
    Change Replace(const std::string& document, const std::string& note, bool confirmed);
    // Serves an earlier version again, as a new version.
    Change Rollback(long long version, bool confirmed);
    std::vector<Version> History(long long limit);
    std::optional<std::string> Document(long long version);

    // What players lose or see changed when `after` replaces `before`.
    static std::vector<std::string> CashOutChanges(const QivNS::QivConfig& before,
                                                   const QivNS::QivConfig& after);

  private:
    Served load();

    SqlDatabase& _database;
    ReviewStore::Seconds _now;
    std::mutex _mutex;
    std::optional<Served> _cached;
    std::chrono::steady_clock::time_point _cachedAt;
};

}  // namespace rewardserver
