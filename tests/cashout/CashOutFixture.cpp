// Fixture plumbing: the server process, the module's scene object and the scenes as the game registers them.
#include "tests/cashout/CashOutFixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/headless/GameCommands.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutManager.h"
#include "engine/web/WebClient.h"
#include "reward/sdk/QivApi.h"
#include "reward/sdk/QivRunConfig.h"
#include "reward/sdk/QivSdkComponent.h"
#include "scenes/SceneCatalog.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"

namespace cashouttest {

// Builds the configurations, temporary files and running game that the cash-out tests share. The
// constructor writes the configuration, starts the server with it, points the reward module at
// that server, waits until the module is open, and only then loads the scene and turns cash-out
// on. Tests afterwards drive the game through text commands and read the counters that the
// callbacks and the finish message raise. Network waits need real time as well as ticks, while
// game time moves by fixed frames. The destructor undoes the message registration and deletes the
// configuration file.
nlohmann::json rule(const char* event, const char* pick, const char* rate) {
    return {{"name", "event_with_rate"}, {"pick_condition", pick}, {"param", rate}, {"event", event},
            {"coin_rule_name", "rand_coin"}};
}

// Arrays are built with an explicit array call because nlohmann turns a braced list of string-led
// pairs into an object.
nlohmann::json currency(const char* name, const char* band, nlohmann::json items, nlohmann::json rules) {
    return {{"currency", name},
            {"is_float", "1"},
            {"item_configs", std::move(items)},
            {"cash_rule", {{"name", "cost_total"}, {"params", nlohmann::json::array({band})}}},
            {"pop_rules", std::move(rules)}};
}

std::string testConfig() {
    const nlohmann::json paypalTier = nlohmann::json::array(
        {{{"item_name", "PayPal $5"}, {"value", "5"}, {"item_conditions", nlohmann::json::array()}}});
    const nlohmann::json paypal = currency(
        "PayPal", "0,0.5,0.5", paypalTier,
        nlohmann::json::array({rule("Video", "ad"), rule("Direct", "direct"), rule("Doubled", "double"), rule("NoPop", "nopop"),
         rule("Never", "direct", "0"), rule("DoubleAM", "direct", "0"), rule("FreePP", "ad"), rule("FlyPP", "direct"), rule("MergePP", "direct"), rule("LevelPP", "direct")}));
    const nlohmann::json amazon = currency("Amazon", "0,0.25,0.25", nlohmann::json::array(),
                                           nlohmann::json::array({rule("Direct", "direct"), rule("DoubleAM", "double"), rule("FreeAM", "ad"),
                                                                  rule("LevelAM", "direct")}));
    const nlohmann::json btc = currency("BTC", "0,0.00002,0.00002", nlohmann::json::array(), nlohmann::json::array({rule("ProgressBT", "direct")}));
    return nlohmann::json{{"isSuccess", true}, {"data", {{"returnType", "pass"}, {"mulit_currency", nlohmann::json::array({paypal, amazon, btc})}}}}
        .dump();
}

// The process id separates test programs running side by side and the counter separates fixtures
// within one, giving for example cashout_device_4711_0 and then cashout_device_4711_1.
SaveFolder::SaveFolder() {
    static std::atomic<int> counter{0};
    path = std::filesystem::temp_directory_path() /
           ("cashout_device_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path);
}

// The fixture declares its folder before the engine, so the engine is destroyed first and the
// folder goes after it.
SaveFolder::~SaveFolder() { std::filesystem::remove_all(path); }

namespace {

engine::EngineOptions deviceOptions(const SaveFolder& folder) {
    engine::EngineOptions options = testsupport::headlessOptions();
    options.prefsFile = folder.path / "prefs.db";
    return options;
}

}  // namespace

// The engine's options read the folder's path, which works only because the header declares
// saveFolder ahead of engine.
CashOutTest::CashOutTest(const std::string& config, int scene, std::vector<std::string> args, double postTimeout)
    : engine(deviceOptions(saveFolder)) {
    if (!config.empty()) {
        static std::atomic<int> counter{0};
        _configFile = (std::filesystem::temp_directory_path() /
                       ("cashout_config_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".json"))
                          .string();
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the server starts below.
        std::ofstream(_configFile) << config;
        args.insert(args.end(), {"--config", _configFile});
    }
    server = std::make_unique<testing_support::RewardServerProcess>(args);
    EXPECT_TRUE(server->running());

    scenes::registerAll(engine);
    app::addGameCommands(driver);
    // The host comes from the running server, so the settings can only be filled after it has
    // started, and they must be in place before Init.
    engine.singleton<QivNS::QivRunConfig>().settings = {server->host(), testing_support::RewardServerProcess::key,
                                                        postTimeout};
    engine.createObject("QivSdk").addComponent<QivNS::QivSdkComponent>();
    frames(1);
    QivNS::QivApi::Init({"brixel", "android", "idfa-1", "0.1.0", "device-1", "organic", "com.example.brixel"}, {}, {});
    // A constructor cannot use the ASSERT macros, so a failure here is reported but the remaining
    // setup still runs.
    EXPECT_TRUE(waitFor([] { return QivNS::QivApi::GetQivStatus() == QivNS::QivStatus::QIV_OPEN; }));
    engine.loadScene(scene);
    frames(2);
    Voltrel::MessageCenter::DispatchMessage(Voltrel::CashOutInfo::OpenCashOutView);
    EXPECT_TRUE(Voltrel::CashOut::CashOutManager::CashOutBool);
    // The message centre keeps a delegate to this fixture, so the destructor has to remove the
    // same one or a later message would reach a destroyed object.
    Voltrel::MessageCenter::AddMsgListener(Voltrel::CashOutInfo::RecvieViewFinish,
                                           Voltrel::DelMessageDelivery(*this, &CashOutTest::onFinish));
}

CashOutTest::~CashOutTest() {
    Voltrel::MessageCenter::RemoveMsgListener(Voltrel::CashOutInfo::RecvieViewFinish,
                                              Voltrel::DelMessageDelivery(*this, &CashOutTest::onFinish));
    if (!_configFile.empty()) std::filesystem::remove(_configFile);
}

// Counts ended flows whether or not they paid, so it can exceed succeeded.
void CashOutTest::onFinish(const Voltrel::MessageEntity*) { ++finishes; }

void CashOutTest::advance(double seconds) { driver.advance(seconds); }

void CashOutTest::frames(int count) {
    for (int i = 0; i < count; ++i) engine.tick(testsupport::kFrame);
}

// The tick lets the game handle answers, and the real pause gives the server process time to send
// them. With 1 ms a round, the 20000 rounds of waitFor make up its 20 s.
void CashOutTest::pumpNetwork() {
    engine.tick(testsupport::kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

double CashOutTest::cash(const std::string& currency) { return run("cash " + currency)["balance"].get<double>(); }

// A request turned away raises notPaid, but one dropped because another flow is open raises
// neither counter.
void CashOutTest::open(const std::string& currency, const std::string& event, bool ingore) {
    Voltrel::CashOut::CashOutInstance::Instance().OpenRecvieView(
        currency, event, [this] { ++succeeded; }, [this] { ++notPaid; }, ingore);
}

bool CashOutTest::dialogOpen() { return run("cashout")["receive"]["open"].get<bool>(); }

}  // namespace cashouttest
