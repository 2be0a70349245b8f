// Redeem requests in SQLite, each with a review id and a state, and the ledger rule that accepts or refuses them.
#pragma once

#include <sqlite3.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace rewardserver {

class ReviewStore {
public:
    struct Request {
        std::string gameId;
        std::string deviceId;
        std::string currency;
        std::string itemName;
        double itemValue = 0;
        double amount = 0;  // balance the game reports
        std::string email;
        std::string account;
        std::string reviewIds;  // the game's "review_ids" value: the accepted ids it has already deducted
    };
    struct Decision {
        bool accepted = false;
        std::string reviewId;
        std::string reason;
    };

    // Throws std::runtime_error when the database cannot be opened.
    explicit ReviewStore(const std::string& file);
    ~ReviewStore();
    ReviewStore(const ReviewStore&) = delete;
    ReviewStore& operator=(const ReviewStore&) = delete;

    // What a device is told about its requests: never the e-mail or account.
    struct Listed {
        std::string reviewId;
        std::string itemName;
        std::string currency;
        double itemValue = 0;
        std::string state;
    };

    // "pending" and "approved" requests hold their value; "rejected" and "expired" gave it back.
    static bool IsState(const std::string& state);

    // Accepts when the reported balance, less the values of this device's accepted requests of the currency that
    // the game's review ids do not list yet (deducted here but not yet there), covers the item.
    Decision Submit(const Request& request);
    std::vector<Listed> RequestsOf(const std::string& deviceId);
    // False for an unknown id or state.
    bool SetState(const std::string& reviewId, const std::string& state);
    int Count();

private:
    void exec(const char* sql);

    std::mutex _mutex;  // the HTTP server answers on several threads
    sqlite3* _db = nullptr;
};

}  // namespace rewardserver
