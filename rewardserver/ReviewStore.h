// Redeem requests: the ledger rule that accepts or refuses them, and the operator's decisions.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rewardserver/SqlDatabase.h"

namespace rewardserver {

class ReviewStore {
  public:
    using Seconds = std::function<long long()>;  // now, in seconds since 1970

    struct Request {
        std::string gameId;
        std::string deviceId;
        std::string currency;
        std::string itemName;
        double itemValue = 0;
        double amount = 0;  // balance the game reports
        std::string email;
        std::string account;
        std::string reviewIds;    // the game's "review_ids" value: the accepted ids it has already deducted
        std::string achievement;  // every module store value the game sent, as a JSON object
        std::string requestId;    // the game's own id of this request; empty from older games
    };
    struct Decision {
        bool accepted = false;
        std::string reviewId;
        std::string reason;
        long long createdAt = 0;  // when the accepted request was stored
        bool repeated = false;    // a resubmit of a request id already stored: its first review
    };
    // What a device is told about its requests: never the e-mail or account.
    struct Listed {
        std::string reviewId;
        std::string itemName;
        std::string currency;
        double itemValue = 0;
        std::string state;
        std::string requestId;  // empty for a request sent without one
    };
    // Everything the operator sees of one request.
    struct Review {
        std::string reviewId, gameId, deviceId, currency, itemName, email, account, achievement, state,
            payoutRef, reason;
        double itemValue = 0, amount = 0;
        long long createdAt = 0, decidedAt = 0;
    };
    struct Step {
        std::string step, detail;
        long long at = 0;
    };
    struct Filter {
        std::string state = "pending";  // empty: every state
        std::string currency;           // empty: every currency
        double minAgeHours = 0;
        long long limit = 500;
    };
    enum class Outcome { changed, unchanged, unknown };

    // `expireAfterSeconds` 0: pending requests never expire. `holdLedgerMs` keeps each redeem's transaction
    // open that long between reading the ledger and writing the request (tests of overlapping requests).
    ReviewStore(SqlDatabase& database, long long expireAfterSeconds, Seconds now, int holdLedgerMs = 0);

    // "pending" and "approved" requests hold their value; "rejected", "expired" and "withdrawn" gave it back.
    static bool IsState(const std::string& state);

    // A request id this device already used is answered with that request's review, whatever its state now.
    // Otherwise accepts when the reported balance, less the values of this device's accepted requests of the currency
    // that the game's review ids do not list yet (deducted here but not yet there), covers the item.
    // Overlapping requests of one device and currency are decided one after the other, whichever process
    // receives them.
    Decision Submit(const Request& request);
    std::vector<Listed> RequestsOf(const std::string& deviceId);

    // Decisions on a pending request; a request already decided is left as it is (`unchanged`).
    Outcome Approve(const std::string& reviewId, const std::string& payoutRef);
    Outcome Reject(const std::string& reviewId, const std::string& reason);
    // Marks every request pending longer than the expiry as expired; returns how many.
    long long ExpireDue();
    // The game gives up a pending request it sent with `requestId` (its phase ran out): state "withdrawn".
    // `unchanged` when the request is no longer pending, `unknown` when this device sent no such request.
    Outcome Withdraw(const std::string& deviceId, const std::string& requestId);
    // Sets any state, outside the review workflow (tests and repairs); false for an unknown id or state.
    bool SetState(const std::string& reviewId, const std::string& state);

    std::vector<Review> List(const Filter& filter);
    std::optional<Review> Find(const std::string& reviewId);
    std::vector<Step> StepsOf(const std::string& reviewId);
    long long Count();

  private:
    std::optional<Decision> knownRequest(SqlSession& session, const Request& request);
    Outcome decide(const std::string& reviewId, const std::string& state, const std::string& payoutRef,
                   const std::string& reason);

    SqlDatabase& _database;
    long long _expireAfterSeconds;
    Seconds _now;
    int _holdLedgerMs;
};

}  // namespace rewardserver
