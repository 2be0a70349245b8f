// Balances change here only, keyed by the request's state: a decision seen twice (answer and settle, or two
// settles) finds the state already moved and does nothing.
#include "reward/sdk/QivRedeemTracker.h"

#include <nlohmann/json.hpp>

#include "reward/sdk/QivDeviceFields.h"
#include "reward/sdk/QivSdk.h"

namespace QivNS {

using State = QivRedeemRequest::State;

// The tracker is built as a member of a QivSdk still under construction, so only what that class
// declares earlier may be used here; prefs() reads _services, its first member.
QivRedeemTracker::QivRedeemTracker(QivSdk& sdk) : _sdk(sdk), _book(sdk.prefs()) {}

bool QivRedeemTracker::Unanswered(const std::string& currency) const {
    for (const QivRedeemRequest& request : _book.All())
        if (request.currency == currency && request.unanswered()) return true;
    return false;
}

// Every change of a request ends here. Callers move the balances first and pass an altered copy;
// the book and the balances are saved before listeners run, so a listener that looks the request
// up finds the new state.
void QivRedeemTracker::store(const QivRedeemRequest& request) {
    _book.Put(request);
    _sdk.achievementManager().Save();
    auto listeners = _listeners;  // a listener may add another
    for (const auto& [owner, listener] : listeners)
        if (!owner.expired() && listener) listener(request);
    // Pruning works on the member list after the round, so a listener added during the round is
    // kept and is first told of the next change.
    std::erase_if(_listeners, [](const auto& entry) { return entry.first.expired(); });
}

// The owner must be a live object: an empty weak_ptr counts as expired, so its listener would
// never be called and the next store would drop it.
void QivRedeemTracker::AddListener(std::weak_ptr<const void> owner, Listener listener) {
    _listeners.emplace_back(std::move(owner), std::move(listener));
}

// A refused request can still be accepted, as can a sending or waiting one. With an itemValue of 5
// and a credit of 2, the request's currency is reduced by 5 and the credit's currency raised by 2.
void QivRedeemTracker::Accept(const std::string& requestId, const std::string& reviewId) {
    const QivRedeemRequest* found = _book.Find(requestId);
    if (!found || found->state == State::accepted || found->state == State::refunded) return;
    QivRedeemRequest request = *found;
    QivAchievementManager& keeper = _sdk.achievementManager();
    // A false result only means that the deduction is skipped; the state still moves to accepted
    // and the credit is still paid.
    if (!keeper.DeductAcceptedReview(reviewId, request.currency, request.itemValue))
        _log.line("review ", reviewId, " was already settled; balance left as it is");
    request.state = State::accepted;
    request.reviewId = reviewId;
    // The credited flag is stored with the request, so it tells Close, even after a restart,
    // whether there is a credit to take back.
    if (request.credit && !request.credited) {
        keeper.AddCashWithType(request.credit->coinRuleType, request.credit->currency, request.credit->value);
        request.credited = true;
        _log.line("request ", requestId, " accepted: ", request.credit->value, " ", request.credit->currency,
                  " credited");
    }
    // Accepted after the game gave it up (the answer overtook the withdraw call): it is withdrawn all the same.
    if (request.released) request.withdrawOwed = true;
    store(request);
    // This comes after store because SendWithdrawals finds owed requests by reading the book, not
    // this local copy.
    if (request.withdrawOwed) SendWithdrawals();
}

// No balance moves here, since the deduction and the credit happen only in Accept. An accepted or
// refunded request is left as it is.
void QivRedeemTracker::Refuse(const std::string& requestId) {
    const QivRedeemRequest* found = _book.Find(requestId);
    if (!found || !found->unanswered()) return;
    QivRedeemRequest request = *found;
    request.state = State::refused;
    request.withdrawOwed = false;
    store(request);
}

// Only sending turns into waiting, so a lost answer reported late cannot reopen a request that was
// decided meanwhile.
void QivRedeemTracker::Wait(const std::string& requestId) {
    const QivRedeemRequest* found = _book.Find(requestId);
    if (!found || found->state != State::sending) return;
    QivRedeemRequest request = *found;
    request.state = State::waiting;
    store(request);
}

void QivRedeemTracker::Close(const std::string& requestId, const std::string& reviewId) {
    const QivRedeemRequest* found = _book.Find(requestId);
    if (!found || found->state == State::refunded) return;
    QivRedeemRequest request = *found;
    QivAchievementManager& keeper = _sdk.achievementManager();
    // Gives back only what was deducted; an id never deducted is only remembered as settled.
    if (keeper.RefundReview(reviewId, request.currency, request.itemValue))
        _log.line("refunded ", request.itemValue, " ", request.currency, " of request ", requestId);
    // Only a credit that was really paid is taken back; a request closed before it was accepted
    // has credited false and skips this.
    if (request.credited) {
        keeper.SubCash(request.credit->currency, request.credit->value);
        request.credited = false;
        _log.line("took back ", request.credit->value, " ", request.credit->currency, " of request ", requestId);
    }
    request.state = State::refunded;
    request.reviewId = reviewId;
    request.withdrawOwed = false;
    store(request);
}

bool QivRedeemTracker::Release(const std::string& requestId) {
    const QivRedeemRequest* found = _book.Find(requestId);
    if (!found || found->released) return false;
    QivRedeemRequest request = *found;
    // Taken before the withdraw call goes out, so the result describes the request as it was when
    // the game gave it up. A refused or refunded request is marked released but owes no call.
    const bool unanswered = request.unanswered();
    request.released = true;
    request.withdrawOwed = unanswered || request.state == State::accepted;
    store(request);
    SendWithdrawals();
    return unanswered;
}

void QivRedeemTracker::SendWithdrawals() {
    // The loop runs over a copy, so changes to the book while calls are started cannot invalidate
    // it. withdrawOwed is stored but _withdrawing lives in memory only, so a call cut off by a
    // restart is sent again.
    for (const QivRedeemRequest& request : std::vector<QivRedeemRequest>(_book.All()))
        if (request.withdrawOwed && !_withdrawing.contains(request.requestId)) withdraw(request);
}

void QivRedeemTracker::withdraw(const QivRedeemRequest& request) {
    _withdrawing.insert(request.requestId);
    nlohmann::ordered_json body = DeviceFields(_sdk.initInfo);
    body["requestId"] = request.requestId;
    _log.line("withdraw ", _sdk.WITHDRAW_URL(), " : request ", request.requestId);
    const std::string id = request.requestId;
    _sdk.http().HttpPostJson(
        _sdk.WITHDRAW_URL(), body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
        [this, id](const std::string& text) {
            const auto answer = nlohmann::json::parse(text, nullptr, false);
            const auto success = answer.is_object() ? answer.find("isSuccess") : answer.end();
            if (!answer.is_object() || success == answer.end() || !success->is_boolean()) {
                // Only the in-flight mark is cleared. withdrawOwed stays true, so a later
                // SendWithdrawals repeats the call; failures other than 404 are handled the same
                // way.
                _withdrawing.erase(id);
                _log.line("unreadable withdraw answer for ", id, ": ", text);
                return;
            }
            onWithdrawn(id, true, !success->get<bool>());
        },
        [this, id](long code, const std::string& message) {
            _log.line("withdraw of ", id, " failed ", code, " ", message);
            // 404: this server has no such request (or no withdraw call at all); nothing is left to withdraw.
            if (code == 404) onWithdrawn(id, false, false);
            else _withdrawing.erase(id);
        },
        _alive);
}

void QivRedeemTracker::onWithdrawn(const std::string& requestId, bool answered, bool refused) {
    _withdrawing.erase(requestId);
    const QivRedeemRequest* found = _book.Find(requestId);
    if (!found) return;
    QivRedeemRequest request = *found;
    request.withdrawOwed = false;
    // After a 404, a request still without an answer becomes refused, while an accepted one keeps
    // its state and its deduction.
    if (!answered && request.unanswered()) request.state = State::refused;
    store(request);
    _log.line("withdraw of ", requestId, answered ? (refused ? ": no longer pending" : ": withdrawn") : ": unknown");
    // The server's record now says what to give back.
    if (answered) _sdk.settlement().Settle();
}

}  // namespace QivNS
