// Redeem requests: the balance drops only when the server accepts.
#include "reward/sdk/QivCallbackManager.h"

#include <nlohmann/json.hpp>

#include "reward/sdk/QivJson.h"
#include "reward/sdk/QivSdk.h"

namespace QivNS {

std::string QivCallbackManager::Mask(const std::string& text) {
    if (text.empty()) return "";
    return text.substr(0, 1) + "***";
}

void QivCallbackManager::SendReviewByItem(const std::string& email, const std::string& account, const QivItem& item,
                                          Success success, Fail fail) {
    QivAchievementManager& keeper = _sdk.achievementManager();
    const InitInfo& info = _sdk.initInfo;
    nlohmann::ordered_json body;
    body["gameId"] = info.gameId;
    body["packageName"] = info.packageName;
    body["system"] = "android";
    body["deviceId"] = info.deviceId;
    body["idfa"] = info.idfa;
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
        [fail](long code, const std::string& message) {
            if (fail) fail(code, message);
        },
        _alive);
}

void QivCallbackManager::onAnswer(const std::string& text, const QivItem& item, const Success& success,
                                  const Fail& fail) {
    const auto answer = nlohmann::json::parse(text, nullptr, false);
    const auto failUnreadable = [&] {
        _log.line("unreadable redeem answer: ", text);
        if (fail) fail(unreadableAnswerCode, "unreadable redeem answer");
    };
    if (!answer.is_object() || !answer.contains("isSuccess") || !answer["isSuccess"].is_boolean())
        return failUnreadable();
    if (!answer["isSuccess"].get<bool>()) {
        const std::string msg = answer.contains("msg") && answer["msg"].is_string() ? answer["msg"].get<std::string>() : "";
        _log.line("review is not pass right now. reason:", msg);
        if (fail) fail(refusedCode, "review is not pass right now." + msg);
        return;
    }
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object() || !data->contains("reviewId") || !(*data)["reviewId"].is_string() ||
        !data->contains("timestamp"))
        return failUnreadable();
    const auto timestamp = WholeNumber((*data)["timestamp"]);
    if (!timestamp) return failUnreadable();
    const std::string reviewId = (*data)["reviewId"].get<std::string>();

    QivAchievementManager& keeper = _sdk.achievementManager();
    keeper.SubCash(item.currency, item.value);
    keeper.SaveReviewID(reviewId);
    keeper.Save();
    if (success) success(reviewId, *timestamp);
}

}  // namespace QivNS
