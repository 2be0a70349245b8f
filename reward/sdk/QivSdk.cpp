// Module start-up: configuration load, open or close, server time and the open reports.
#include "reward/sdk/QivSdk.h"

#include <nlohmann/json.hpp>

#include "reward/sdk/QivAnswers.h"

namespace QivNS {
namespace {

std::string trimTrailingSlash(std::string host) {
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

// True for a default-constructed handle only; an expired one still shares its owner's control block.
bool isEmpty(const std::weak_ptr<const void>& owner) {
    // Two weak pointers are equivalent when neither orders before the other. expired() would not
    // do, as it is also true for an owner that has died.
    const std::weak_ptr<const void> none;
    return !owner.owner_before(none) && !none.owner_before(owner);
}

}  // namespace

QivSdk* QivSdk::instance = nullptr;

// The initializers read _services and not the parameter, which has been moved from by then; this
// relies on _services being declared first. An empty save folder gives an empty path, not a bare
// file name in the working folder.
QivSdk::QivSdk(QivSettings settings, QivServices services)
    : _services(std::move(services)),
      _serverHost(trimTrailingSlash(std::move(settings.serverHost))),
      _store(_services.prefs),
      _http(_services.web, settings.key, settings.postTimeoutSeconds),
      _configFile(_services.saveFolder.empty() ? std::filesystem::path{}
                                                 : _services.saveFolder / QivConfigManager::fileName,
                  _services.mainThread),
      _achievementManager(_store),
      _ruleContext{_achievementManager, _services.random, _services.utcNow} {
    // Installed before PayAllPromised, so an unreadable value met while paying is already
    // reported.
    _store.SetUnreadableReport([this](const std::string& key, const std::string& text) {
        UploadLog("qiv_unreadable_value",
                  {{"key", key}, {"backup_key", key + std::string(QivStore::UNREADABLE_SUFFIX)}, {"text", text.substr(0, 64)}});
    });
    // Coins of the last run that never landed are paid before anything reads a balance.
    _achievementManager.PayAllPromised();
    if (instance) _log.line("qiv:object exists! the newer module replaces it");
    instance = this;
    // The pointer leads into this module. The empty owner passed below is replaced by _alive,
    // which ties the callbacks to the module's lifetime.
    QivAchievementManager* keeper = &_achievementManager;
    GetTimestampFromNetwork(
        {}, [keeper](std::int64_t seconds) { keeper->OnServerTime(seconds); },
        [keeper](long code, const std::string& message) { keeper->OnServerTimeError(code, message); });
}

QivSdk::~QivSdk() {
    // An older module destroyed after a newer one took over must leave the newer one's pointer in
    // place.
    if (instance == this) instance = nullptr;
}

void QivSdk::Init(InitInfo info, OpenSuccess success, OpenFail fail) {
    _openSuccess = std::move(success);
    _openFail = std::move(fail);
    if (hasInit) return;
    // Set before the load and Settle start, because the configuration manager receives it and
    // withdraw bodies are built from it.
    initInfo = std::move(info);
    _log.line("qiv:init the sdk object!");
    hasInit = true;
    // Set before LoadConfig, so a load that finishes inside that call is not put back to INITING.
    qivStatus = QivStatus::INITING;
    _configManager = std::make_unique<QivConfigManager>(
        _http, _services.scheduler, _configFile, RULE_URL(), initInfo,
        [this](std::optional<QivConfig> config) { LoadConfigFinish(std::move(config)); });
    _configManager->LoadConfig();
    _settlement.Settle();
}

// An empty config leaves an earlier qivConfig in place, so a call without one still takes the open
// branch if a successful configuration is already held.
void QivSdk::LoadConfigFinish(std::optional<QivConfig> config) {
    if (config) {
        qivConfig = std::move(config);
        UploadLog("qiv_open", {{"qiv_sdk_version", QIV_SDK_VERSION},
                               {"is_open", qivConfig->isSuccess ? "true" : "false"},
                               {"open_times", std::to_string(_achievementManager.GetOpenTimes())}});
    }
    if (qivConfig && qivConfig->isSuccess) {
        // Built before the status and the callback, so _openSuccess can already use popManager().
        // Another successful finish replaces the object, so pointers to it must not be kept.
        _popManager = std::make_unique<QivPopManager>(_ruleContext, *qivConfig);
        _log.line("qiv:config currencies ", qivConfig->currencyMap.size());
        qivStatus = QivStatus::QIV_OPEN;
        if (_openSuccess) _openSuccess(*qivConfig);
        const auto all = _achievementManager.GetAllAchievement();
        UploadLog("qiv_status", {{"archieves", all.empty() ? "" : nlohmann::json(all).dump()}});
        return;
    }
    qivStatus = QivStatus::QIV_CLOSE;
    if (_openFail) _openFail("did not pass the rule");
}

void QivSdk::GetTimestampFromNetwork(std::weak_ptr<const void> owner, TimeSuccess success, TimeFail fail) {
    if (isEmpty(owner)) owner = _alive;
    // The logger is captured by value and not through this, because an owner given by the caller
    // may outlive the module.
    _http.HttpGET(
        TIME_UTL(),
        [log = _log, success, fail](const std::string& text) {
            const auto milliseconds = ParseServerTime(text);
            if (!milliseconds) {
                log.line("unreadable time answer: ", text);
                if (fail) fail(0, "unreadable time answer");
                return;
            }
            // The server sends milliseconds and the division drops the fraction: 1700000000999
            // becomes 1700000000.
            if (success) success(*milliseconds / 1000);
        },
        [fail](long code, const std::string& message) {
            if (fail) fail(code, message);
        },
        std::move(owner));
}

void QivSdk::UploadLog(const std::string& eventName, const std::map<std::string, std::string>& parameters) {
    if (_services.uploadLog) return _services.uploadLog(eventName, parameters);
    // Without a sink the event becomes one log line, its parameters in name order as the map sorts
    // them.
    std::string text;
    for (const auto& [name, value] : parameters) text += " " + name + "=" + value;
    _log.line("upload ", eventName, text);
}

}  // namespace QivNS
