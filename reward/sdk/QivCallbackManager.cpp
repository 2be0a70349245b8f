// Redeem requests: the balance drops only when the server accepts, once per request (QivRedeemTracker).
#include "reward/sdk/QivCallbackManager.h"

#include <nlohmann/json.hpp>

#include "reward/sdk/QivAnswers.h"
#include "reward/sdk/QivDeviceFields.h"
#include "reward/sdk/QivSdk.h"

namespace QivNS {

// Sends redeem requests and turns each outcome into a state in the redeem tracker.
// SendReviewByItem puts the request in the book and posts it once the store reports it durable,
// while Resubmit posts a known request again. A post ends in onAnswer or onLostAnswer, which first
// take the id out of the set of requests on their way. A readable answer accepts or refuses the
// request; an unreadable or lost one leaves it waiting and starts a settle round.
std::string QivCallbackManager::Mask(const std::string& text) {
    if (text.empty()) return "";
    return text.substr(0, 1) + "***";
}

// Asks the tracker and not _posting, so a request whose answer was lost still counts although no
// post is open for it.
bool QivCallbackManager::InFlight(const std::string& currency) const {
    return _sdk.redeemTracker().Unanswered(currency);
}

std::string QivCallbackManager::SendReviewByItem(const std::string& email, const std::string& account,
                                                 const QivItem& item, Success success, Fail fail,
                                                 const QivRedeemOptions& options) {
    // Checked before an id is made, so a refusal leaves nothing in the book.
    if (InFlight(item.currency)) {
        _log.line("redeem of ", item.currency, " \"", item.name, "\" refused: ", inFlightMessage);
        if (fail) fail(inFlightCode, inFlightMessage);
        return "";
    }
    QivRedeemRequest request;
    request.requestId = QivRedeemBook::NewRequestId();
    request.tag = options.tag;
    request.currency = item.currency;
    request.itemName = item.name;
    request.itemValue = item.value;
    request.email = email;
    request.account = account;
    request.credit = options.credit;
    // Not committed here: what the caller stores about the request in this frame reaches the disk with it.
    _sdk.redeemTracker().book().Put(request);
    // Only a request this save will still know after a kill may leave: the settle path trusts no other.
    _sdk.prefs().whenDurable([this, weak = std::weak_ptr<const int>(_alive), request, success, fail](bool durable) {
        // The store may report back after this manager is gone, so the weak pointer is tested
        // before `this` is touched. In that case neither callback runs.
        if (weak.expired()) return;
        if (!durable) {
            // Nothing was sent, so no server answer could ever close this entry.
            _sdk.redeemTracker().book().Remove(request.requestId);
            _log.line("redeem ", request.requestId, " not sent: it could not be saved first");
            if (fail) fail(notSavedCode, "the redeem could not be saved before sending");
            return;
        }
        post(request, success, fail);
    });
    // The request may still be waiting for the disk at this point; a later failure reaches the
    // caller through fail.
    return request.requestId;
}

// Runs without callbacks, so the outcome shows only in the tracker's state.
void QivCallbackManager::Resubmit(const QivRedeemRequest& request) {
    if (Posting(request.requestId)) return;
    _log.line("asking again for request ", request.requestId);
    post(request, {}, {});
}

void QivCallbackManager::post(const QivRedeemRequest& request, Success success, Fail fail) {
    _posting.insert(request.requestId);
    QivAchievementManager& keeper = _sdk.achievementManager();
    nlohmann::ordered_json body = DeviceFields(_sdk.initInfo);
    body["requestId"] = request.requestId;
    // The amount is the balance at the time of posting, while the item fields come from the stored
    // request. A request for 10 that is sent again when the balance is 30 reports amount 30 and
    // itemValue 10.
    body["cashInfo"] = {{"amount", keeper.GetCash(request.currency)},
                        {"paypalAccount", request.account},
                        {"email", request.email},
                        {"itemName", request.itemName},
                        {"itemValue", request.itemValue},
                        {"itemCurrency", request.currency}};
    body["achievement"] = keeper.GetAllAchievement();
    // Without this, dump throws on text that is not valid UTF-8, such as a broken item name.
    const auto replace = nlohmann::json::error_handler_t::replace;

    // Masking works on a copy, so the body that is sent keeps the full account and email.
    nlohmann::ordered_json logged = body;
    logged["cashInfo"]["paypalAccount"] = Mask(request.account);
    logged["cashInfo"]["email"] = Mask(request.email);
    _log.line(_sdk.CASH_URL(), " : ", logged.dump(-1, ' ', false, replace));

    // The callbacks outlive this call, so they hold their own copy of the id and not the
    // reference.
    const std::string id = request.requestId;
    _sdk.http().HttpPostJson(
        _sdk.CASH_URL(), body.dump(-1, ' ', false, replace),
        [this, id, success, fail](const std::string& text) { onAnswer(id, text, success, fail); },
        [this, id, fail](long code, const std::string& message) { onLostAnswer(id, code, message, fail); }, _alive);
}

void QivCallbackManager::onAnswer(const std::string& requestId, const std::string& text, const Success& success,
                                  const Fail& fail) {
    _posting.erase(requestId);
    QivRedeemTracker& tracker = _sdk.redeemTracker();
    const auto answer = ParseRedeemAnswer(text);
    if (!answer) {
        _log.line("unreadable redeem answer: ", text);
        // The server may have accepted it; only its own record can tell.
        tracker.Wait(requestId);
        _sdk.settlement().Settle();
        if (fail) fail(unreadableAnswerCode, "unreadable redeem answer");
        return;
    }
    if (!answer->accepted) {
        _log.line("review is not pass right now. reason:", answer->msg);
        tracker.Refuse(requestId);
        if (fail) fail(refusedCode, "review is not pass right now." + answer->msg);
        return;
    }
    // The state changes first, so a success callback that looks the request up finds it already
    // accepted.
    tracker.Accept(requestId, answer->reviewId);
    if (success) success(answer->reviewId, answer->timestamp);
}

void QivCallbackManager::onLostAnswer(const std::string& requestId, long code, const std::string& message,
                                      const Fail& fail) {
    _posting.erase(requestId);
    // A time-out can hide an accepted request: the request waits, and the settle path asks what became of it.
    _sdk.redeemTracker().Wait(requestId);
    // Follows Wait, so the round starts with the request already marked as waiting.
    _sdk.settlement().Settle();
    if (fail) fail(code, message);
}

}  // namespace QivNS
