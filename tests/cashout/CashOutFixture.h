// A headless game with the reward module started against brixel-reward-server, cash-out on, and helpers for the
// receive flow.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RewardServerProcess.h"
#include "app/headless/HeadlessDriver.h"
#include "services/messaging/MessageEntity.h"
#include "tests/support/EngineFixture.h"

namespace cashouttest {

// One pop rule of a configuration: `pick` "ad", "direct", "double" or "nopop", `rate` in percent.
nlohmann::json rule(const char* event, const char* pick, const char* rate = "100");
// One currency of a configuration: `band` "from,min,max" of its one cash rule, its tiers and pop rules.
nlohmann::json currency(const char* name, const char* band, nlohmann::json items, nlohmann::json rules);

// A configuration with one PayPal band paying exactly 0.5 and Amazon 0.25, BTC 0.00002; events by pick:
// "Video" (video required), "Direct", "Doubled", "NoPop", "Never" (rate 0), "DoubleAM" (Amazon bonus, doubled; the PayPal bonus is refused),
// "ProgressBT" (BTC, direct), and the board's "FreePP" (video), "FlyPP", "MergePP", "LevelPP" and "LevelAM" (direct). PayPal's first tier is 5, Amazon has none.
std::string testConfig();

// The device's save folder, unique per test, so the module's configuration copy never leaks into other tests.
struct SaveFolder {
    SaveFolder();
    ~SaveFolder();
    std::filesystem::path path;
};

class CashOutTest : public ::testing::Test {
protected:
    // Starts the server with `config` (empty: the shipped one), the module, and the scene `scene`.
    // `postTimeout`: how long the module waits for a POST answer.
    explicit CashOutTest(const std::string& config = testConfig(), int scene = 1, std::vector<std::string> serverArgs = {},
                         double postTimeout = 15);
    ~CashOutTest() override;

    nlohmann::json run(const std::string& line) { return driver.execute(line); }
    double cash(const std::string& currency);
    // Opens a receive flow; the flags record which callback ran.
    void open(const std::string& currency, const std::string& event, bool ingore = false);
    nlohmann::json tap(const std::string& path) { return run("tap " + path); }
    bool dialogOpen();
    // Frames with real pauses until `done` holds or the network had 20 s.
    template <class Done>
    bool waitFor(Done done) {
        for (int i = 0; i < 20000 && !done(); ++i) pumpNetwork();
        return done();
    }
    void pumpNetwork();

    void advance(double seconds);
    void frames(int count);

    SaveFolder saveFolder;
    engine::Engine engine;
    std::unique_ptr<testing_support::RewardServerProcess> server;
    app::HeadlessDriver driver{engine, testsupport::kFrame};
    int succeeded = 0;
    int notPaid = 0;
    int finishes = 0;

private:
    void onFinish(const Voltrel::MessageEntity*);
    std::string _configFile;
};

}  // namespace cashouttest
