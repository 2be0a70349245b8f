// The reward module of one run: status, configuration, balances, rules and server calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "reward/config/QivConfig.h"
#include "reward/rules/QivPopManager.h"
#include "reward/sdk/InitInfo.h"
#include "reward/sdk/QivCallbackManager.h"
#include "reward/sdk/QivConfigFile.h"
#include "reward/sdk/QivConfigManager.h"
#include "reward/sdk/QivRedeemTracker.h"
#include "reward/sdk/QivServices.h"
#include "reward/sdk/QivSettings.h"
#include "reward/sdk/QivSettlement.h"
#include "reward/sdk/QivStatus.h"
#include "reward/store/QivAchievementManager.h"
#include "reward/transport/QivHttp.h"

namespace QivNS {

class QivSdk {
public:
    static constexpr const char* QIV_SDK_VERSION = "qivv2-v0.2.2-f2";

    using OpenSuccess = std::function<void(const QivConfig&)>;
    using OpenFail = std::function<void(const std::string& message)>;
    using TimeSuccess = std::function<void(std::int64_t seconds)>;
    using TimeFail = std::function<void(long code, const std::string& message)>;

    // Counts a start and asks the server time for the active-day count. At most one exists at a time.
    QivSdk(QivSettings settings, QivServices services);
    ~QivSdk();
    QivSdk(const QivSdk&) = delete;
    QivSdk& operator=(const QivSdk&) = delete;

    static QivSdk* instance;

    QivStatus qivStatus = QivStatus::NOT_INIT;
    InitInfo initInfo;
    std::optional<QivConfig> qivConfig;
    bool hasInit = false;

    // Starts the module once: loads the configuration and settles this device's redeem requests.
    // A later call only replaces the callbacks that the finished load will run.
    void Init(InitInfo info, OpenSuccess success, OpenFail fail);

    // Answers once per request, on the main thread, to the callbacks given with it; none once
    // `owner` has expired (an empty owner means the module itself).
    void GetTimestampFromNetwork(std::weak_ptr<const void> owner, TimeSuccess success, TimeFail fail);

    void UploadLog(const std::string& eventName, const std::map<std::string, std::string>& parameters);

    std::string RULE_URL() const { return _serverHost + "/mulitConfigV2_1"; }
    std::string CASH_URL() const { return _serverHost + "/submitV2_1"; }
    std::string TIME_UTL() const { return _serverHost + "/timestamp"; }
    std::string SETTLE_URL() const { return _serverHost + "/settleV2_1"; }
    std::string WITHDRAW_URL() const { return _serverHost + "/withdrawV2_1"; }

    QivStore& store() { return _store; }
    engine::PreferenceStore& prefs() { return _services.prefs; }
    engine::Scheduler& scheduler() { return _services.scheduler; }
    QivRedeemTracker& redeemTracker() { return _redeemTracker; }
    QivAchievementManager& achievementManager() { return _achievementManager; }
    QivCallbackManager& callbackManager() { return _callbackManager; }
    QivSettlement& settlement() { return _settlement; }
    QivPopManager* popManager() { return _popManager.get(); }
    QivHttp& http() { return _http; }
    // Where the configuration copy is kept; empty when none is kept.
    const std::filesystem::path& configFilePath() const { return _configFile.path(); }

private:
    void LoadConfigFinish(std::optional<QivConfig> config);

    QivServices _services;
    std::string _serverHost;
    QivStore _store;
    QivHttp _http;
    QivConfigFile _configFile;
    QivAchievementManager _achievementManager;
    QivRedeemTracker _redeemTracker{*this};
    QivCallbackManager _callbackManager{*this};
    QivSettlement _settlement{*this};
    QivRuleContext _ruleContext;
    std::unique_ptr<QivConfigManager> _configManager;
    std::unique_ptr<QivPopManager> _popManager;
    OpenSuccess _openSuccess;
    OpenFail _openFail;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    engine::Logger _log{"QivSdk"};
};

}  // namespace QivNS
