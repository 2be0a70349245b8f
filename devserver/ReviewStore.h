// Redeem requests in SQLite, each with a review id, and the rule that accepts or refuses them.
#pragma once

#include <sqlite3.h>

#include <mutex>
#include <string>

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

    // Accepts when the reported balance covers the item and no request for that item is pending.
    Decision Submit(const Request& request);
    int Count();

private:
    void exec(const char* sql);

    std::mutex _mutex;  // the HTTP server answers on several threads
    sqlite3* _db = nullptr;
};

}  // namespace rewardserver
