// Configuration load rounds. Only an answer that parses as a configuration replaces the copy; the load finishes
// once, with whichever comes first of a good copy and the server's configuration.
#include "reward/sdk/QivConfigManager.h"

#include <nlohmann/json.hpp>

namespace QivNS {

// Each round posts the device fields to the rule URL, and the first round also tries the stored
// copy. An answer that parses is saved and then finishes the load. A failed one falls back to the
// copy and, if that fails too, to another round until tryTimes runs out. _finished lets only the
// first result through to the owner.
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
            if (!_finished) loadFromFile();
        },
        _alive);
    // A server that takes the connection but is slow to answer must not keep cash-out off meanwhile.
    if (!_copyTried) openFromCopy();
}

void QivConfigManager::openFromCopy() {
    _copyTried = true;
    _file.Load([this, alive = std::weak_ptr<const int>(_alive)](std::optional<std::string> text) {
        // A missing or bad copy needs no action here, because the request of the same round is
        // still open and its own failure path handles retries.
        if (alive.expired() || _finished || !text) return;
        if (auto config = QivConfig::Parse(*text)) {
            _log.line("open from the copy in ", fileName, " while the server answers");
            finish(std::move(config));
        }
    });
}

void QivConfigManager::finish(std::optional<QivConfig> config) {
    if (_finished) return;
    _finished = true;
    _finish(std::move(config));
}

void QivConfigManager::onAnswer(const std::string& text) {
    auto config = QivConfig::Parse(text);
    if (!config) {
        // Once the copy has opened the module, a bad answer starts neither a reload nor a retry.
        if (!_finished) loadFromFile();
        return;
    }
    _log.line("save config to file ", fileName);
    // Saved even when the load has already finished: this run keeps the configuration it opened
    // with and the new one is there for a later load. The save's result is ignored, so a full disk
    // does not hold back a good answer.
    _file.Save(text, [this, config = std::move(*config), alive = std::weak_ptr<const int>(_alive)](bool) mutable {
        if (!alive.expired()) finish(std::move(config));
    });
}

void QivConfigManager::loadFromFile() {
    _log.line("load config from file ", fileName);
    _file.Load([this, alive = std::weak_ptr<const int>(_alive)](std::optional<std::string> text) {
        if (alive.expired() || _finished) return;
        if (text) {
            if (auto config = QivConfig::Parse(*text)) {
                _log.line("load from file success");
                return finish(std::move(config));
            }
        }
        retryOrGiveUp();
    });
}

void QivConfigManager::retryOrGiveUp() {
    // Counted down before the test, so the number is of rounds and not of repeats: starting from
    // 3, the first two failures leave 2 and 1 and schedule another round, and the third leaves 0
    // and gives up.
    tryTimes -= 1;
    _log.line("wait ", waitSeconds, " seconds and try again. try times ", tryTimes);
    if (tryTimes > 0) {
        _scheduler.after(waitSeconds, [this] { LoadConfig(); }, _alive);
        return;
    }
    _log.line("load config fail with try all times");
    finish(std::nullopt);
}

}  // namespace QivNS
