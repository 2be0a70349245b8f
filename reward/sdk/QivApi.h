// The reward module as the game calls it: every operation answers safely before the module exists or opens.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reward/rules/CanShowResult.h"
#include "reward/sdk/QivSdk.h"

namespace QivNS {

class QivApi {
public:
    static void Init(InitInfo initInfo, QivSdk::OpenSuccess success, QivSdk::OpenFail fail);
    static QivStatus GetQivStatus();

    static CanShowResult ShowCollectWithEvent(const std::string& currency, const std::string& name);
    static void CollectCash(const CanShowResult& result);
    static void AddCashWithType(CoinRuleType coinRuleType, const std::string& currency, double value);
    // Collecting in two steps, for a credit whose coins fly before it is paid: the promise is stored at once and
    // survives a quit or a kill (the next start pays it); PayPromised pays it into the balance on landing.
    // PromiseCash answers 0 for an offer that pays nothing; PayPromised(0) does nothing.
    static std::int64_t PromiseCash(const CanShowResult& result);
    static void PayPromised(std::int64_t id);
    // Promised and not yet paid.
    static double GetPendingCash(const std::string& currency);

    static double GetCash(const std::string& currency);
    static std::optional<std::vector<QivItem>> GetAllItems(const std::string& currency);
    static std::optional<QivItem> GetQivItemByIndex(const std::string& currency, size_t index);
    static std::vector<std::string> GetAllCurrency();

    static int GetDayActive();
    static void IncShowAdNumber();
    static int GetShowAdNumber();
    static void SetLevel(int level);
    static int GetLevel();
    static void SetTollgate(int tollgate);
    static int GetTollgate();

    // Counter read / counter add in the module store (game-chosen names).
    static int GetInt(const std::string& name, int defaultValue);
    static void AddInt(const std::string& name, int value);

    // Both return the request id the redeem went out under (empty when it was refused before leaving).
    static std::string SendReviewByItem(const std::string& email, const std::string& account, const QivItem& item,
                                        QivCallbackManager::Success success, QivCallbackManager::Fail fail,
                                        const QivRedeemOptions& options = {});
    static std::string SendReviewWithAllAmount(const std::string& email, const std::string& account,
                                               const std::string& currency, QivCallbackManager::Success success,
                                               QivCallbackManager::Fail fail, const QivRedeemOptions& options = {});

    // The module's record of the redeems this save sent, and what became of them.
    static std::optional<QivRedeemRequest> GetRedeemRequest(const std::string& requestId);
    static std::vector<QivRedeemRequest> GetRedeemRequests();
    // A request sent under `tag` still has no answer (cheap enough to ask every frame).
    static bool HasUnansweredRedeem(const std::string& tag);
    // The game gives a request up (its phase ran out): the module withdraws it on the server. True when the
    // request had no answer yet.
    static bool ReleaseRedeem(const std::string& requestId);
    // Told of every change of a redeem request's state, on the main thread; none once `owner` has expired.
    static void AddRedeemListener(std::weak_ptr<const void> owner, QivRedeemTracker::Listener listener);
    static void GetTimestampFromNetwork(std::weak_ptr<const void> owner, QivSdk::TimeSuccess success,
                                        QivSdk::TimeFail fail);

    static void UploadLog(const std::string& eventName, const std::map<std::string, std::string>& parameters);
};

}  // namespace QivNS
