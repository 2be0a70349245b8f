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

    static void SendReviewByItem(const std::string& email, const std::string& account, const QivItem& item,
                                 QivCallbackManager::Success success, QivCallbackManager::Fail fail);
    static void SendReviewWithAllAmount(const std::string& email, const std::string& account,
                                        const std::string& currency, QivCallbackManager::Success success,
                                        QivCallbackManager::Fail fail);
    static void GetTimestampFromNetwork(std::weak_ptr<const void> owner, QivSdk::TimeSuccess success,
                                        QivSdk::TimeFail fail);

    static void UploadLog(const std::string& eventName, const std::map<std::string, std::string>& parameters);
};

}  // namespace QivNS
