// Every value reaches SQL through bound parameters; every decision and review step is one transaction.
#include "rewardserver/ReviewStore.h"

#include <cstdio>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "rewardserver/AuditLog.h"
#include "rewardserver/JsonLog.h"

namespace rewardserver {
namespace {

// The generator is shared by all threads and isn't thread-safe, hence the lock. An id is "R" and
// 16 hex digits padded with zeros, so 255 would give R00000000000000ff; its 17 characters and the
// terminator fit the buffer.
std::string newReviewId() {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard lock(mutex);
    char text[24];
    std::snprintf(text, sizeof text, "R%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

// The game lists its ids as "," + id each; only whole entries match.
bool listsId(const std::string& list, const std::string& id) {
    // An empty id would be found at every position without moving `at` forward, so it is turned
    // away before the loop.
    if (id.empty()) return false;
    size_t at = 0;
    while ((at = list.find(id, at)) != std::string::npos) {
        const size_t end = at + id.size();
        // Both neighbours are checked, so R1 is found in ",R1,R7" but not in ",R12", where the
        // match is followed by a 2. After a partial match the search goes on behind it.
        if (at > 0 && list[at - 1] == ',' && (end == list.size() || list[end] == ',')) return true;
        at = end;
    }
    return false;
}

// `reviewOf` reads these columns by position: 0 to 10 are texts, then come item_value at 11,
// amount, created_at, decided_at, flags and client_address at 16. A change of order here must be
// made there too.
constexpr const char* reviewColumns =
    "review_id, game_id, device_id, currency, item_name, email, account, achievement, status, payout_ref, reason,"
    " item_value, amount, created_at, decided_at, flags, client_address";

// Flag details can hold text that isn't valid UTF-8, on which a plain dump would throw. The
// replace handler writes a replacement character instead, so such text can't make a submit fail.
std::string flagsText(const std::vector<ReviewStore::Flag>& flags) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& flag : flags) list.push_back({{"flag", flag.name}, {"detail", flag.detail}});
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Parsing runs without exceptions: unreadable text gives a discarded value, which is no array, and
// so no flags. Entries that aren't objects are skipped, and a missing member becomes an empty
// string.
std::vector<ReviewStore::Flag> flagsOf(const std::string& text) {
    std::vector<ReviewStore::Flag> flags;
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) return flags;
    for (const auto& flag : list)
        if (flag.is_object()) flags.push_back({flag.value("flag", ""), flag.value("detail", "")});
    return flags;
}

ReviewStore::Review reviewOf(const SqlRow& row) {
    ReviewStore::Review review;
    // The pointers stand in the order of the first eleven entries of `reviewColumns`, so the index
    // is also the column number.
    std::string* texts[] = {&review.reviewId, &review.gameId,      &review.deviceId, &review.currency,
                            &review.itemName, &review.email,       &review.account,  &review.achievement,
                            &review.state,    &review.payoutRef,   &review.reason};
    for (size_t i = 0; i < std::size(texts); ++i) *texts[i] = row.text(i);
    review.itemValue = row.number(11);
    review.amount = row.number(12);
    review.createdAt = row.integer(13);
    review.decidedAt = row.integer(14);
    review.flags = flagsOf(row.text(15));
    review.clientAddress = row.text(16);
    return review;
}

// Writes through the caller's session, so the step is committed or rolled back together with the
// change it records. Steps that no operator took, such as submitting, withdrawing and expiring,
// keep the empty operator name.
void addStep(SqlSession& session, const std::string& reviewId, const char* step, const std::string& detail,
             long long at, const std::string& operatorName = "") {
    session.execute(
        "INSERT INTO review_steps (review_id, step, detail, at, operator) VALUES (?1, ?2, ?3, ?4, ?5)",
        {reviewId, std::string(step), detail, at, operatorName});
}

// "CREATED.ID": the last request of a page, where the next page starts.
std::optional<std::pair<long long, std::string>> cursorOf(const std::string& text) {
    // At most 18 digits are accepted before the dot, which always fit a long long, so the sum
    // below can't overflow. "1700000000.R1" gives the pair 1700000000 and "R1"; a sign or a letter
    // before the dot gives nullopt.
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot > 18) return std::nullopt;
    long long created = 0;
    for (size_t i = 0; i < dot; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        created = created * 10 + (text[i] - '0');
    }
    return std::pair{created, text.substr(dot + 1)};
}

}  // namespace

// An `expireAfterSeconds` of zero or less turns expiry off. `now` supplies the times this store
// writes and compares, and a positive `holdLedgerMs` makes `Submit` pause while it holds the
// ledger lock.
ReviewStore::ReviewStore(SqlDatabase& database, long long expireAfterSeconds, Seconds now, int holdLedgerMs)
    : _database(database), _expireAfterSeconds(expireAfterSeconds), _now(std::move(now)), _holdLedgerMs(holdLedgerMs) {}

// These are the status values the store itself writes. `SetState` relies on this test to keep
// other words out of the table.
bool ReviewStore::IsState(const std::string& state) {
    return state == "pending" || state == "approved" || state == "rejected" || state == "expired" ||
           state == "withdrawn";
}

// Recognizes a repeated request by device and request id and answers with the first review's id
// and creation time. The answer is an acceptance whatever has become of that review since, even if
// it was rejected or expired. Without a request id, repeats can't be told apart.
std::optional<ReviewStore::Decision> ReviewStore::knownRequest(SqlSession& session, const Request& request) {
    if (request.requestId.empty()) return std::nullopt;
    const SqlRows rows = session.query("SELECT review_id, created_at FROM reviews WHERE device_id = ?1 AND request_id = ?2",
                                       {request.deviceId, request.requestId});
    if (rows.empty()) return std::nullopt;
    return Decision{true, rows[0].text(0), "", rows[0].integer(1), true};
}

std::string ReviewStore::refusal(SqlSession& session, const Request& request, Screened& screened) const {
    // The screening runs first and its refusal wins over the balance test. Its flags travel back
    // through `screened`, and `Submit` stores them with an accepted request.
    if (_screen) screened = _screen(session, request, _now());
    if (!screened.refusal.empty()) return screened.refusal;
    // Sums the pending and approved requests of this device and currency that the game doesn't
    // list in `reviewIds`; for listed ones `amount` is taken as already reduced. With an amount of
    // 50, an item of 20 and two unlisted requests of 20, 10 is left and the request is refused. If
    // one of them is listed, 30 is left and it passes.
    double notYetDeducted = 0;
    for (const SqlRow& row :
         session.query("SELECT review_id, item_value FROM reviews WHERE device_id = ?1 AND currency = ?2"
                       " AND status IN ('pending', 'approved')",
                       {request.deviceId, request.currency}))
        if (!listsId(request.reviewIds, row.text(0))) notYetDeducted += row.number(1);
    // A little slack so that decimal balances like 0.3 - 0.1 still cover 0.2.
    if (request.amount - notYetDeducted + 1e-9 < request.itemValue)
        return "the balance is already held by earlier requests";
    return "";
}

// Decides in stages of rising cost: a check without the database, a snapshot read, then a write
// transaction that holds the ledger lock.
ReviewStore::Decision ReviewStore::Submit(const Request& request) {
    // Most redeems a busy server sees are refused. A refusal read from a snapshot, beside the writer, is the answer
    // the request would have had a moment sooner; only a request the snapshot accepts waits for the writer and is
    // decided again under its ledger lock, so nothing is accepted that the lock would refuse.
    const char* unfit = !(request.itemValue > 0)              ? "nothing to redeem"
                        : request.amount < request.itemValue ? "balance is below the item value"
                                                             : nullptr;
    // An unfit request that carries an id still goes to the snapshot, because it may repeat one
    // accepted earlier and then gets that answer instead of a refusal.
    if (unfit && request.requestId.empty()) return {false, "", unfit};
    std::optional<Decision> answered;
    // The lookup of a known request must come before the refusal test. Otherwise a repeat would
    // count its own first review against the balance and could be refused.
    _database.read([&](SqlSession& session) {
        answered = knownRequest(session, request);
        if (answered) return;
        Screened screened;
        if (unfit) {
            answered = {false, "", unfit};
        } else if (std::string reason = refusal(session, request, screened); !reason.empty()) {
            answered = {false, "", std::move(reason)};
        }
    });
    if (answered) return *answered;
    Decision decision;
    _database.transact([&](SqlSession& session) {
        // The device's ledger row is the lock that orders its overlapping requests, across processes too.
        session.execute("INSERT INTO ledgers (device_id, currency) VALUES (?1, ?2) ON CONFLICT DO NOTHING",
                        {request.deviceId, request.currency});
        // Locking needs an existing row, which is why the insert above comes first. The lock lasts
        // until the transaction ends, so a second request for the same device and currency waits
        // here and then counts the review this one inserted.
        session.query(std::string("SELECT device_id FROM ledgers WHERE device_id = ?1 AND currency = ?2") +
                          session.forUpdate(),
                      {request.deviceId, request.currency});
        // A fresh `Screened` is filled under the lock, since the snapshot's result may be out of
        // date by now. The flags stored below come from this second run.
        Screened screened;
        if (std::string reason = refusal(session, request, screened); !reason.empty()) {
            decision = {false, "", std::move(reason)};
            return;
        }
        // Sleeps between the decision and the insert with the lock held, so that overlapping
        // requests really meet at the ledger row.
        if (_holdLedgerMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(_holdLedgerMs));
        // Read after the wait for the lock. The same value becomes the answer's time, `created_at`
        // and the time of the first step, so the three agree.
        const long long now = _now();
        decision = {true, newReviewId(), "", now, false, screened.flags};
        // An empty request id is stored as NULL, which the unique index lets any number of requests share.
        session.execute(
            "INSERT INTO reviews (review_id, game_id, device_id, currency, item_name, item_value, amount, email,"
            " account, status, created_at, achievement, flags, client_address, request_id)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 'pending', ?10, ?11, ?12, ?13, NULLIF(?14, ''))",
            {decision.reviewId, request.gameId, request.deviceId, request.currency, request.itemName,
             request.itemValue, request.amount, request.email, request.account, now, request.achievement,
             flagsText(screened.flags), request.clientAddress, request.requestId});
        addStep(session, decision.reviewId, "submitted", "", now);
    });
    return decision;
}

std::vector<ReviewStore::Listed> ReviewStore::RequestsOf(const std::string& deviceId) {
    // Runs in a transaction of its own before the query, so that overdue requests are listed as
    // expired and not as pending.
    ExpireDue();
    std::vector<Listed> listed;
    _database.transact([&](SqlSession& session) {
        for (const SqlRow& row :
             session.query("SELECT review_id, item_name, currency, item_value, status, request_id FROM reviews"
                           " WHERE device_id = ?1 ORDER BY created_at, review_id",
                           {deviceId}))
            listed.push_back({row.text(0), row.text(1), row.text(2), row.number(3), row.text(4), row.text(5)});
    });
    return listed;
}

ReviewStore::Outcome ReviewStore::Approve(const std::string& reviewId, const std::string& payoutRef,
                                          const std::string& operatorName) {
    // The reason is passed empty here, and the payout reference in `Reject`. `decide` writes both
    // columns, so a decided request holds just the text that belongs to its decision.
    return decide(reviewId, "approved", payoutRef, "", operatorName);
}

ReviewStore::Outcome ReviewStore::Reject(const std::string& reviewId, const std::string& reason,
                                         const std::string& operatorName) {
    return decide(reviewId, "rejected", "", reason, operatorName);
}

// Shared path of `Approve` and `Reject`. The status test sits inside the UPDATE, so of two
// operators deciding at once one changes the row and the other learns that it was settled. Status,
// step and audit entry are written through one session and stand or fall together.
ReviewStore::Outcome ReviewStore::decide(const std::string& reviewId, const std::string& state,
                                         const std::string& payoutRef, const std::string& reason,
                                         const std::string& operatorName) {
    ExpireDue();  // a request past its time is expired, not paid
    Outcome outcome = Outcome::unknown;
    _database.transact([&](SqlSession& session) {
        const long long now = _now();
        // Only a pending request changes, so a second submit of the same decision does nothing more.
        if (session.execute("UPDATE reviews SET status = ?1, payout_ref = ?2, reason = ?3, decided_at = ?4"
                            " WHERE review_id = ?5 AND status = 'pending'",
                            {state, payoutRef, reason, now, reviewId}) == 1) {
            // The step and the audit entry record the same text: the payout reference of an
            // approval or the reason of a rejection.
            const std::string detail = state == "approved" ? payoutRef : reason;
            addStep(session, reviewId, state == "approved" ? "approved" : "rejected", detail, now, operatorName);
            AuditLog::Record(session, operatorName, state == "approved" ? "approve" : "reject", reviewId, detail);
            outcome = Outcome::changed;
        } else {
            // No pending row matched, so the stored status tells why. No row leaves `unknown`, an
            // expired one gives `expired`, and one already approved, rejected or withdrawn gives
            // `unchanged`.
            const SqlRows rows = session.query("SELECT status FROM reviews WHERE review_id = ?1", {reviewId});
            if (!rows.empty()) outcome = rows[0].text(0) == "expired" ? Outcome::expired : Outcome::unchanged;
        }
    });
    return outcome;
}

// The device names its request by its own request id, and the lookup requires the device id as
// well, so one device can't withdraw another's request by its request id.
ReviewStore::Outcome ReviewStore::Withdraw(const std::string& deviceId, const std::string& requestId) {
    // Requests without an id are stored with NULL, which no comparison matches, so the answer is
    // known without asking the database.
    if (requestId.empty()) return Outcome::unknown;
    ExpireDue();  // a request past its time is expired already
    Outcome outcome = Outcome::unknown;
    _database.transact([&](SqlSession& session) {
        const SqlRows rows = session.query("SELECT review_id, status FROM reviews WHERE device_id = ?1 AND request_id = ?2",
                                           {deviceId, requestId});
        if (rows.empty()) return;
        const std::string reviewId = rows[0].text(0);
        const long long now = _now();
        // The status is tested again in the UPDATE, because an operator may decide between the
        // SELECT above and this statement. In that case no row changes and the answer is
        // `unchanged`.
        if (session.execute("UPDATE reviews SET status = 'withdrawn', decided_at = ?1 WHERE review_id = ?2 AND"
                            " status = 'pending'",
                            {now, reviewId}) == 1) {
            addStep(session, reviewId, "withdrawn", "", now);
            outcome = Outcome::changed;
        } else {
            outcome = Outcome::unchanged;
        }
    });
    return outcome;
}

// Marks overdue pending requests as expired and returns how many. Several methods here call it
// before their own transaction, so that they work on current states; with expiry off it returns
// without touching the database.
long long ReviewStore::ExpireDue() {
    if (_expireAfterSeconds <= 0) return 0;
    SqlRows expiredRows;
    _database.transact([&](SqlSession& session) {
        const long long now = _now();
        // The comparison is strict: with a period of 100 at time 1000, a request created at 899
        // expires and one created at 900 stays pending. RETURNING yields just the rows this
        // statement changed, so a request already expired by another call gets no second step or
        // log line.
        const SqlRows rows = session.query(
            "UPDATE reviews SET status = 'expired', decided_at = ?1 WHERE status = 'pending' AND created_at < ?2"
            " RETURNING review_id, device_id, currency, item_value, created_at",
            {now, now - _expireAfterSeconds});
        for (const SqlRow& row : rows) addStep(session, row.text(0), "expired", "", now);
        // Assigned rather than appended, so a repeated run replaces the rows of the one before it.
        expiredRows = rows;
    });
    // Logged once committed: a transaction run again after a lost race logs nothing twice.
    for (const SqlRow& row : expiredRows)
        JsonLog::Write("expired", {{"reviewId", row.text(0)},
                                   {"device", JsonLog::Masked(row.text(1))},
                                   {"currency", row.text(2)},
                                   {"value", row.number(3)},
                                   {"createdAt", row.integer(4)}});
    return static_cast<long long>(expiredRows.size());
}

// Unlike `decide`, this sets the state whatever the current one is, so it can also change a
// request that is already decided. An unknown state word or review id gives false and writes
// nothing.
bool ReviewStore::SetState(const std::string& reviewId, const std::string& state, const std::string& payoutRef) {
    if (!IsState(state)) return false;
    bool changed = false;
    _database.transact([&](SqlSession& session) {
        const long long now = _now();
        // An empty `payoutRef` keeps the stored reference instead of clearing it. The parameters
        // are numbered, so ?4 can be used twice although it is passed once.
        changed = session.execute("UPDATE reviews SET status = ?1, decided_at = ?2,"
                                  " payout_ref = CASE WHEN ?4 = '' THEN payout_ref ELSE ?4 END WHERE review_id = ?3",
                                  {state, now, reviewId, payoutRef}) == 1;
        if (changed) {
            // The detail holds the new state and, if given, the reference: "approved P-17", or
            // just "approved".
            const std::string detail = payoutRef.empty() ? state : state + " " + payoutRef;
            addStep(session, reviewId, "set", detail, now, setStateOperator);
            AuditLog::Record(session, setStateOperator, "set_state", reviewId, detail);
        }
    });
    return changed;
}

std::vector<ReviewStore::PendingTotal> ReviewStore::PendingByCurrency() {
    std::vector<PendingTotal> totals;
    // This method only reads and doesn't call `ExpireDue`, so the query itself leaves out requests
    // past their time. The cutoff is the counterpart of the one there: what it would expire is not
    // counted here. Without expiry the bound is 0.
    const long long since = _expireAfterSeconds > 0 ? _now() - _expireAfterSeconds : 0;
    _database.read([&](SqlSession& session) {
        for (const SqlRow& row :
             session.query("SELECT currency, COUNT(*), SUM(item_value), MIN(created_at) FROM reviews"
                           " WHERE status = 'pending' AND created_at >= ?1 GROUP BY currency ORDER BY currency",
                           {since}))
            totals.push_back({row.text(0), row.integer(1), row.number(2), row.integer(3)});
    });
    return totals;
}

// Empty filter values match everything, so one condition serves every combination.
constexpr const char* filterCondition =
    " FROM reviews WHERE (?1 = '' OR status = ?1) AND (?2 = '' OR currency = ?2) AND created_at <= ?3";

// Pages by position, not by offset: the next page starts behind the last request of the one
// before, so requests arriving in between don't shift it.
std::vector<ReviewStore::Review> ReviewStore::List(const Filter& filter) {
    ExpireDue();
    std::vector<Review> reviews;
    // A minimum age of 1.5 hours moves the bound 5400 seconds back; an age of 0 admits requests up
    // to this moment.
    const long long before = _now() - static_cast<long long>(filter.minAgeHours * 3600);
    // A cursor the server did not write starts from the beginning rather than failing.
    const auto cursor = cursorOf(filter.cursor);
    // ?4 switches the cursor condition off when there is none. With newest first and the cursor
    // "100.R5", the page holds requests created before 100, and those created at 100 whose id
    // sorts below R5. The id settles ties within one second.
    const std::string after = filter.newestFirst
                                  ? " AND (?4 = 0 OR created_at < ?5 OR (created_at = ?5 AND review_id < ?6))"
                                  : " AND (?4 = 0 OR created_at > ?5 OR (created_at = ?5 AND review_id > ?6))";
    // Must sort by the same columns and in the same direction as the cursor condition, or pages
    // would skip or repeat requests.
    const std::string order = filter.newestFirst ? " ORDER BY created_at DESC, review_id DESC"
                                                 : " ORDER BY created_at, review_id";
    _database.transact([&](SqlSession& session) {
        for (const SqlRow& row :
             session.query(std::string("SELECT ") + reviewColumns + filterCondition + after + order +
                               " LIMIT ?7",
                           {filter.state, filter.currency, before, cursor ? 1LL : 0LL,
                            cursor ? cursor->first : 0LL, cursor ? cursor->second : "",
                            filter.limit > 0 ? filter.limit : std::numeric_limits<long long>::max()}))
            reviews.push_back(reviewOf(row));
    });
    return reviews;
}

// Uses the filter's state, currency and age but not its cursor or limit, so the result is the
// total over the pages. It doesn't expire overdue requests itself and counts the states as stored.
long long ReviewStore::CountMatching(const Filter& filter) {
    long long count = 0;
    const long long before = _now() - static_cast<long long>(filter.minAgeHours * 3600);
    _database.transact([&](SqlSession& session) {
        // COUNT without GROUP BY yields one row even when nothing matches, so index 0 exists.
        count = session.query(std::string("SELECT COUNT(*)") + filterCondition,
                              {filter.state, filter.currency, before})[0]
                    .integer(0);
    });
    return count;
}

// Writes the form `cursorOf` reads: creation time 1700000000 and id R1 give "1700000000.R1". Pass
// the last request of a page.
std::string ReviewStore::CursorOf(const Review& review) {
    return std::to_string(review.createdAt) + "." + review.reviewId;
}

// Finds the device's own requests and those of other devices that share an email, ignoring case,
// or an account, compared exactly. Empty emails and accounts are left out of the subqueries, or
// requests without one would match each other. The links go one step: details that just the other
// devices used aren't followed. The limit is passed on as it is, so 0 gives no rows here, unlike
// in `List`.
std::vector<ReviewStore::Review> ReviewStore::OfDeviceAndPayout(const std::string& deviceId, long long limit) {
    ExpireDue();
    std::vector<Review> reviews;
    _database.transact([&](SqlSession& session) {
        for (const SqlRow& row : session.query(
                 std::string("SELECT ") + reviewColumns +
                     " FROM reviews WHERE device_id = ?1"
                     " OR LOWER(email) IN (SELECT LOWER(email) FROM reviews WHERE device_id = ?1 AND email <> '')"
                     " OR account IN (SELECT account FROM reviews WHERE device_id = ?1 AND account <> '')"
                     " ORDER BY created_at DESC, review_id DESC LIMIT ?2",
                 {deviceId, limit}))
            reviews.push_back(reviewOf(row));
    });
    return reviews;
}

std::optional<ReviewStore::Review> ReviewStore::Find(const std::string& reviewId) {
    // Done first so that the review found shows its current state; an unknown id gives nullopt.
    ExpireDue();
    std::optional<Review> review;
    _database.transact([&](SqlSession& session) {
        const SqlRows rows =
            session.query(std::string("SELECT ") + reviewColumns + " FROM reviews WHERE review_id = ?1", {reviewId});
        if (!rows.empty()) review = reviewOf(rows[0]);
    });
    return review;
}

// Steps can share the same time, for example a request approved in the second it was submitted.
// The CASE then puts `submitted` first. An unknown review id gives an empty list.
std::vector<ReviewStore::Step> ReviewStore::StepsOf(const std::string& reviewId) {
    std::vector<Step> steps;
    _database.transact([&](SqlSession& session) {
        for (const SqlRow& row :
             session.query("SELECT step, detail, at, operator FROM review_steps WHERE review_id = ?1"
                           " ORDER BY at, CASE step WHEN 'submitted' THEN 0 ELSE 1 END", {reviewId}))
            steps.push_back({row.text(0), row.text(1), row.integer(2), row.text(3)});
    });
    return steps;
}

// Counts reviews in whatever state, decided ones included, so there is no need to expire overdue
// requests first.
long long ReviewStore::Count() {
    long long count = 0;
    _database.transact([&](SqlSession& session) { count = session.query("SELECT COUNT(*) FROM reviews")[0].integer(0); });
    return count;
}

}  // namespace rewardserver
