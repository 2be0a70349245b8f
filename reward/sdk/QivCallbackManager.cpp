// Redeem requests: the balance drops only when the server accepts, once per review id.
#include "reward/sdk/QivCallbackManager.h"

#include <nlohmann/json.hpp>

#include "reward/sdk/QivAnswers.h"
#include "reward/sdk/QivDeviceFields.h"
#include "reward/sdk/QivSdk.h"

namespace QivNS {

std::string QivCallbackManager::Mask(const std::string& text) {
    if (text.empty()) return "";
    return text.substr(0, 1) + "***";
}

void QivCallbackManager::SendReviewByItem(const std::string& email, const std::string& account, const QivItem& item,
                                          Success success, Fail fail) {
    if (InFlight(item.currency)) {
        _log.line("redeem of ", item.currency, " \"", item.name, "\" refused: ", inFlightMessage);
        if (fail) fail(inFlightCode, inFlightMessage);
        return;
    }
    _inFlight.insert(item.currency);
    QivAchievementManager& keeper = _sdk.achievementManager();
    nlohmann::ordered_json body = DeviceFields(_sdk.initInfo);
    body["cashInfo"] = {{"amount", keeper.GetCash(item.currency)},
                        {"paypalAccount", account},
                        {"email", email},
                        {"itemName", item.name},
                        {"itemValue", item.value},
                        {"itemCurrency", item.currency}};
    body["achievement"] = keeper.GetAllAchievement();
    const auto replace = nlohmann::json::error_handler_t::replace;

    nlohmann::ordered_json logged = body;
    logged["cashInfo"]["paypalAccount"] = Mask(account);
    logged["cashInfo"]["email"] = Mask(email);
    _log.line(_sdk.CASH_URL(), " : ", logged.dump(-1, ' ', false, replace));

    _sdk.http().HttpPostJson(
        _sdk.CASH_URL(), body.dump(-1, ' ', false, replace),
        [this, item, success, fail](const std::string& text) { onAnswer(text, item, success, fail); },
        [this, item, fail](long code, const std::string& message) { onLostAnswer(item, code, message, fail); },
        _alive);
}

void QivCallbackManager::onAnswer(const std::string& text, const QivItem& item, const Success& success,
                                  const Fail& fail) {
    _inFlight.erase(item.currency);
    const auto answer = ParseRedeemAnswer(text);
    if (!answer) {
        _log.line("unreadable redeem answer: ", text);
        // The server may have accepted it; only its own record can tell.
        _sdk.settlement().Settle();
        if (fail) fail(unreadableAnswerCode, "unreadable redeem answer");
        return;
    }
    if (!answer->accepted) {
        _log.line("review is not pass right now. reason:", answer->msg);
        if (fail) fail(refusedCode, "review is not pass right now." + answer->msg);
        return;
    }
    QivAchievementManager& keeper = _sdk.achievementManager();
    if (!keeper.DeductAcceptedReview(answer->reviewId, item.currency, item.value))
        _log.line("review ", answer->reviewId, " was already settled; balance left as it is");
    keeper.Save();
    if (success) success(answer->reviewId, answer->timestamp);
}

void QivCallbackManager::onLostAnswer(const QivItem& item, long code, const std::string& message, const Fail& fail) {
    _inFlight.erase(item.currency);
    // A time-out can hide an accepted request; settling now keeps the balance from disagreeing until the next start.
    _sdk.settlement().Settle();
    if (fail) fail(code, message);
}

}  // namespace QivNS
