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
        std::string clientAddress{};  // shown to operators only
        std::string requestId{};      // the game's own id of this request; empty from older games
    };
    // Something the server's own checks found on a request, for the reviewer.
    struct Flag {
        std::string name, detail;
        bool operator==(const Flag&) const = default;
    };
    // What the checks of a request decide inside its transaction: a refusal, or flags to keep with it.
    struct Screened {
        std::string refusal;
        std::vector<Flag> flags;
    };
    using Screen = std::function<Screened(SqlSession&, const Request&, long long now)>;
    struct Decision {
        bool accepted = false;
        std::string reviewId;
        std::string reason;
        long long createdAt = 0;  // when the accepted request was stored
        bool repeated = false;    // a resubmit of a request id already stored: its first review
        std::vector<Flag> flags{};  // what the checks found on a request accepted now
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
        std::vector<Flag> flags;
        std::string clientAddress;
    };
    struct Step {
        std::string step, detail;
        long long at = 0;
        std::string operatorName;  // empty for the server's own steps
    };
    struct Filter {
        std::string state = "pending";  // empty: every state
        std::string currency;           // empty: every currency
        double minAgeHours = 0;
        long long limit = 500;          // 0: no limit
        bool newestFirst = false;
        std::string cursor{};  // CursorOf the last request of the page before; empty: from the start
    };
    // The requests of one currency that wait for a decision.
    struct PendingTotal {
        std::string currency;
        long long count = 0;
        double value = 0;
        long long oldestCreatedAt = 0;
    };
    // `expired`: the request was pending past its time, so it goes back to the player instead.
    enum class Outcome { changed, unchanged, unknown, expired };

    // `expireAfterSeconds` 0: pending requests never expire. `holdLedgerMs` keeps each accepted redeem's
    // transaction open that long between reading the ledger and writing the request (tests of overlapping requests).
    ReviewStore(SqlDatabase& database, long long expireAfterSeconds, Seconds now, int holdLedgerMs = 0);

    // "pending" and "approved" requests hold their value; "rejected", "expired" and "withdrawn" gave it back.
    static bool IsState(const std::string& state);

    // A request id this device already used is answered with that request's review, whatever its state now.
    // Otherwise accepts when the reported balance, less the values of this device's accepted requests of the currency
    // that the game's review ids do not list yet (deducted here but not yet there), covers the item.
    // Overlapping requests of one device and currency are decided one after the other, whichever process
    // receives them.
    // `screen` runs inside the transaction, after the device's requests are locked, and may refuse; it runs on a
    // read-only snapshot first as well, so it must only read.
    Decision Submit(const Request& request);
    void SetScreen(Screen screen) { _screen = std::move(screen); }
    long long ExpireAfterSeconds() const { return _expireAfterSeconds; }
    std::vector<Listed> RequestsOf(const std::string& deviceId);

    // Decisions on a pending request; a request already decided is left as it is (`unchanged`).
    // Each is recorded with `operatorName` in the request's steps and the audit.
    Outcome Approve(const std::string& reviewId, const std::string& payoutRef,
                    const std::string& operatorName = "admin");
    Outcome Reject(const std::string& reviewId, const std::string& reason,
                   const std::string& operatorName = "admin");
    // Marks every request pending longer than the expiry as expired; returns how many.
    long long ExpireDue();
    // The game gives up a pending request it sent with `requestId` (its phase ran out): state "withdrawn".
    // `unchanged` when the request is no longer pending, `unknown` when this device sent no such request.
    Outcome Withdraw(const std::string& deviceId, const std::string& requestId);
    // Sets any state, outside the review workflow (tests and repairs), recorded as by `setStateOperator`; false
    // for an unknown id or state. A `payoutRef` is kept as an approval keeps it.
    static constexpr const char* setStateOperator = "(--set-state)";
    bool SetState(const std::string& reviewId, const std::string& state, const std::string& payoutRef = "");

    // One page of the requests `filter` matches, in creation order (or newest first).
    std::vector<Review> List(const Filter& filter);
    // How many requests `filter` matches on every page together.
    long long CountMatching(const Filter& filter);
    static std::string CursorOf(const Review& review);
    // Every request of the device and of the e-mail addresses and accounts it has used, newest first.
    std::vector<Review> OfDeviceAndPayout(const std::string& deviceId, long long limit);
    std::optional<Review> Find(const std::string& reviewId);
    std::vector<Step> StepsOf(const std::string& reviewId);
    long long Count();
    // By currency, leaving out what is past its expiry; read beside the writer, so a monitor's scrape neither
    // writes nor waits for a writer.
    std::vector<PendingTotal> PendingByCurrency();

  private:
    std::optional<Decision> knownRequest(SqlSession& session, const Request& request);
    // Why the screen or the values the device's requests hold refuse `request`; empty when it fits.
    std::string refusal(SqlSession& session, const Request& request, Screened& screened) const;
    Outcome decide(const std::string& reviewId, const std::string& state, const std::string& payoutRef,
                   const std::string& reason, const std::string& operatorName);

    SqlDatabase& _database;
    long long _expireAfterSeconds;
    Seconds _now;
    int _holdLedgerMs;
    Screen _screen;
};

}  // namespace rewardserver
