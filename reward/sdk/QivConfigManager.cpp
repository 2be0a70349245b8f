// Configuration load rounds. Only an answer that parses as a configuration replaces the copy.
#include "reward/sdk/QivConfigManager.h"

#include <nlohmann/json.hpp>

namespace QivNS {

QivConfigManager::QivConfigManager(QivHttp& http, engine::Scheduler& scheduler, QivConfigFile& file,
                                   std::string ruleUrl, InitInfo initInfo, Finish finish)
    : _http(http),
      _scheduler(scheduler),
      _file(file),
      _ruleUrl(std::move(ruleUrl)),
      _initInfo(std::move(initInfo)),
      _finish(std::move(finish)) {}

void QivConfigManager::LoadConfig() {
    nlohmann::ordered_json body;
    body["gameId"] = _initInfo.gameId;
    body["system"] = _initInfo.system;
    body["packageName"] = _initInfo.packageName;
    body["deviceId"] = _initInfo.deviceId;
    body["idfa"] = _initInfo.idfa;
    body["channel"] = _initInfo.channel;
    body["appVersion"] = _initInfo.appVersion;
    const std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    _log.line("read to send ", _ruleUrl, " ", text);
    _http.HttpPostJson(
        _ruleUrl, text, [this](const std::string& answer) { onAnswer(answer); },
        [this](long code, const std::string& message) {
            _log.line("load http config error", code, " ", message);
            loadFromFile();
        },
        _alive);
}

void QivConfigManager::onAnswer(const std::string& text) {
    auto config = QivConfig::Parse(text);
    if (!config) return loadFromFile();
    _log.line("save config to file ", fileName);
    _file.Save(text, [this, config = std::move(*config), alive = std::weak_ptr<const int>(_alive)](bool) mutable {
        if (!alive.expired()) _finish(std::move(config));
    });
}

void QivConfigManager::loadFromFile() {
    _log.line("load config from file ", fileName);
    _file.Load([this, alive = std::weak_ptr<const int>(_alive)](std::optional<std::string> text) {
        if (alive.expired()) return;
        if (text) {
            if (auto config = QivConfig::Parse(*text)) {
                _log.line("load from file success");
                return _finish(std::move(config));
            }
        }
        retryOrGiveUp();
    });
}

void QivConfigManager::retryOrGiveUp() {
    tryTimes -= 1;
    _log.line("wait ", waitSeconds, " seconds and try again. try times ", tryTimes);
    if (tryTimes > 0) {
        _scheduler.after(waitSeconds, [this] { LoadConfig(); }, _alive);
        return;
    }
    _log.line("load config fail with try all times");
    _finish(std::nullopt);
}

}  // namespace QivNS
