// Settling at every start repairs an accepted redeem whose answer or local write was lost.
#include "reward/sdk/QivSettlement.h"

#include <set>

#include "reward/sdk/QivDeviceFields.h"
#include "reward/sdk/QivSdk.h"

namespace QivNS {

// Posts the device fields to the settle path and applies the server's answer to the local
// balances, then asks again while something is still open. The answer is worked through in two
// passes: React takes entries without a request id and goes straight to the achievement manager,
// while Reconcile matches the others against the redeem tracker's book. Each outcome of the call,
// be it a usable answer, an unreadable one or a failure, ends in retryLater, which keeps one timer
// that calls Settle again.
void QivSettlement::Settle() {
    // The replace handler turns invalid UTF-8 in a device field into a replacement character; the
    // default handler would throw from dump.
    const std::string body =
        DeviceFields(_sdk.initInfo).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _log.line("settle ", _sdk.SETTLE_URL(), " : ", body);
    _sdk.http().HttpPostJson(
        _sdk.SETTLE_URL(), body,
        [this](const std::string& text) {
            const auto answer = ParseSettleAnswer(text);
            if (!answer) {
                _log.line("unreadable settle answer: ", text);
                retryLater();
                return;
            }
            if (answer->skipped > 0) _log.line("settle answer: ", answer->skipped, " unreadable entries left alone");
            QivAchievementManager& keeper = _sdk.achievementManager();
            // The operands of + may run in either order. Each entry is handled by just one of
            // them, depending on whether it carries a request id.
            const int changed = React(keeper, *answer, _log) + Reconcile(*answer);
            keeper.Save();
            if (changed > 0)
                _sdk.UploadLog("qiv_settle", {{"changed", std::to_string(changed)},
                                              {"requests", std::to_string(answer->requests.size())}});
            retryLater();
        },
        [this](long code, const std::string& message) {
            _log.line("settle failed ", code, " ", message);
            retryLater();
        },
        _alive);
}

void QivSettlement::retryLater() {
    bool open = false;
    for (const QivRedeemRequest& request : _sdk.redeemTracker().book().All())
        open = open || request.unanswered() || request.withdrawOwed;
    engine::Scheduler& scheduler = _sdk.scheduler();
    // Answers that arrive close together share one timer, since a pending one is left as it is.
    // Polling stops by itself once no request is open.
    if (!open || scheduler.pending(_retry)) return;
    _retry = scheduler.after(retrySeconds, [this] { Settle(); }, _alive);
}

int QivSettlement::React(QivAchievementManager& keeper, const QivSettleAnswer& answer, const engine::Logger& log) {
    int changed = 0;
    for (const QivReviewState& request : answer.requests) {
        if (!request.requestId.empty()) continue;
        if (request.closed()) {
            if (keeper.IsSettledReviewID(request.reviewId)) continue;
            // Counted before the refund is tried, because RefundReview marks the id as settled
            // even when it returns false.
            ++changed;
            if (keeper.RefundReview(request.reviewId, request.itemCurrency, request.itemValue))
                log.line("refunded ", request.itemValue, " ", request.itemCurrency, " of closed review ",
                         request.reviewId);
        } else if (keeper.DeductAcceptedReview(request.reviewId, request.itemCurrency, request.itemValue)) {
            // Reached the first time an id is seen. Later polls may list the same review again,
            // but DeductAcceptedReview then finds it held and returns false.
            log.line("deducted ", request.itemValue, " ", request.itemCurrency, " of accepted review ",
                     request.reviewId, " whose answer never arrived");
            ++changed;
        }
    }
    return changed;
}

int QivSettlement::Reconcile(const QivSettleAnswer& answer) {
    using State = QivRedeemRequest::State;
    QivRedeemTracker& tracker = _sdk.redeemTracker();
    int changed = 0;
    std::set<std::string> listed;
    for (const QivReviewState& entry : answer.requests) {
        if (entry.requestId.empty()) continue;
        // Recorded before the lookup, so the second loop can tell the requests the server knows
        // from those it never listed.
        listed.insert(entry.requestId);
        const QivRedeemRequest* mine = tracker.book().Find(entry.requestId);
        if (!mine) {
            // Another save of this device sent it (a reinstall): its balance was never this save's.
            _log.line("review ", entry.reviewId, " is not a request of this save; left alone");
            continue;
        }
        if (entry.closed()) {
            // A refunded request is finished: neither a repeated closed entry nor a late accepted
            // one changes it again.
            if (mine->state == State::refunded) continue;
            tracker.Close(entry.requestId, entry.reviewId);
            ++changed;
        } else if (mine->state != State::accepted && mine->state != State::refunded) {
            tracker.Accept(entry.requestId, entry.reviewId);
            ++changed;
        }
    }
    // Walks a copy, so that a call in the loop body that changes the book cannot invalidate the
    // iteration.
    for (const QivRedeemRequest& request : std::vector<QivRedeemRequest>(tracker.book().All())) {
        // A request whose post is still under way is passed over, as a resend would put a second
        // call beside it.
        if (!request.unanswered() || listed.contains(request.requestId) ||
            _sdk.callbackManager().Posting(request.requestId))
            continue;
        // Given up before any answer: the withdraw call settles it (a 404 says the server never had it).
        if (request.withdrawOwed) continue;
        if (answer.requestIds) {
            // Not counted as a change: the request has been sent again but still has no answer.
            _sdk.callbackManager().Resubmit(request);
        } else {
            // A server that keeps no request ids cannot say; its entries were settled by the rule above.
            _log.line("request ", request.requestId, " cannot be asked for on this server; given up");
            tracker.Refuse(request.requestId);
            ++changed;
        }
    }
    tracker.SendWithdrawals();
    return changed;
}

}  // namespace QivNS
