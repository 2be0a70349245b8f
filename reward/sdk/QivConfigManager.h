// Fetches the configuration at start: up to three rounds 10 s apart. A copy kept on the device opens the module
// at once, without waiting for the server; the server's answer, whenever it comes, replaces the copy.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "reward/config/QivConfig.h"
#include "reward/sdk/InitInfo.h"
#include "reward/sdk/QivConfigFile.h"
#include "reward/transport/QivHttp.h"

namespace QivNS {

class QivConfigManager {
public:
    static constexpr const char* fileName = "qiv_config.dat";
    static constexpr double waitSeconds = 10;

    using Finish = std::function<void(std::optional<QivConfig>)>;

    QivConfigManager(QivHttp& http, engine::Scheduler& scheduler, QivConfigFile& file, std::string ruleUrl,
                     InitInfo initInfo, Finish finish);

    int tryTimes = 3;

    void LoadConfig();

private:
    void openFromCopy();
    void finish(std::optional<QivConfig> config);
    void onAnswer(const std::string& text);
    void loadFromFile();
    void retryOrGiveUp();

    QivHttp& _http;
    engine::Scheduler& _scheduler;
    QivConfigFile& _file;
    std::string _ruleUrl;
    InitInfo _initInfo;
    Finish _finish;
    bool _finished = false;
    bool _copyTried = false;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
    engine::Logger _log{"QivConfigManager"};
};

}  // namespace QivNS
