// The start-up of a run: one start-up component, the outside services, the install attribution, and the
// reward module opened against the reference server (or left closed when it cannot be reached).
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "RewardServerProcess.h"
#include "ads/AdPlatform.h"
#include "ads/VoltrelSDK.h"
#include "analytics/CDataEvenName.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/device/DesktopDevice.h"
#include "reward/sdk/QivApi.h"
#include "reward/sdk/QivSdk.h"
#include "services/audio/MusicUtil.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "tests/ads/AdsSession.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using adstest::AdsTest;
using adstest::Outcomes;
using Names = Voltrel::Analytics::CDataEvenName;
using testing_support::RewardServerProcess;

// The tests run whole headless sessions whose game time is moved by hand, and judge start-up by
// the driver's answers, captured log lines, recorded events and the services behind AdPlatform.
// Settings go in through start(), and a new start replaces the running session. Work that answers
// in real time, such as the reward server or a remote fetch, is awaited in bounded loops that step
// the game and sleep briefly. Tests that keep files on disk give each session a scratch folder,
// which is deleted with everything in it at the end of the test.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        static std::atomic<int> counter{0};
        // The process id keeps test processes running side by side apart, and the counter keeps
        // folders within one process apart: names end in _0, then _1.
        path = fs::temp_directory_path() / ("brixel_ads_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // A process id can come round again, so leftovers under the same name are removed before
        // the empty folder is made.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() { fs::remove_all(path); }
};

class ServiceStartTest : public AdsTest {
protected:
    // The listener is bound to this fixture object while the message center is reached statically,
    // so it must be removed before the fixture is destroyed.
    void TearDown() override { Voltrel::MessageCenter::ClearMsgListener(); }
    // Call it after start() and before the module can open, or the message that opens cash-out
    // goes by uncounted.
    void listenForCashOut() {
        Voltrel::MessageCenter::AddMsgListener(Voltrel::CashOutInfo::OpenCashOutView,
                                               Voltrel::DelMessageDelivery(*this, &ServiceStartTest::opened));
    }
    void opened(const Voltrel::MessageEntity*) { ++cashOutOpened; }
    // The tests see 0 before the attribution, 1 while the module is starting, 2 once it has opened
    // and 3 when opening failed.
    int moduleStatus() { return send("ads state")["moduleStatus"]; }
    // Game time in quarter seconds until the module has left "starting"; real time is bounded by the network.
    bool waitForModule() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Status 0 also counts as waiting, so the wait may begin before the attribution has come.
        // Both 2 and 3 end it with true; the caller must check which one it was.
        while (moduleStatus() <= 1) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            advance(0.25);
            // The pause gives the network real time to answer; without it the loop would only race
            // through game time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    platform::SimulatedAdNetwork& network() {
        // A cast to a reference throws std::bad_cast if another network is installed, so the test
        // fails instead of reading the wrong object.
        return dynamic_cast<platform::SimulatedAdNetwork&>(*Voltrel::Ad::AdPlatform::of(engine()).mediation);
    }
    int cashOutOpened = 0;
};

TEST_F(ServiceStartTest, TheAttributionStartsTheModuleAgainstTheServerWhichOpensCashOutOnce) {
    RewardServerProcess server;
    ASSERT_TRUE(server.running());
    ScratchFolder device;
    start({{"reward_host", server.host()}, {"reward_key", RewardServerProcess::key}}, device.path / "prefs.db");
    listenForCashOut();
    // start() stops at 0.6 s, before the attribution; the next second takes the game to 1.6 s, by
    // when it has arrived.
    EXPECT_EQ(moduleStatus(), 0);
    EXPECT_FALSE(send("ads state")["attribution"]);
    advance(1.0);
    EXPECT_TRUE(send("ads state")["attribution"]);
    ASSERT_TRUE(waitForModule());
    EXPECT_EQ(moduleStatus(), 2);
    EXPECT_EQ(cashOutOpened, 1);
    // The command reports false because the attribution has already been delivered and cannot be
    // delivered twice.
    EXPECT_FALSE(send("ads attribution")["delivered"]);
    // Forty more seconds of game time give a repeated opening message the chance to show up in the
    // count.
    advance(40);
    EXPECT_EQ(cashOutOpened, 1);
    // The module's copy and the device id live beside the preferences.
    EXPECT_TRUE(fs::exists(device.path / "qiv_config.dat"));
    EXPECT_TRUE(fs::exists(device.path / "device_id"));
}

TEST_F(ServiceStartTest, AnUnreachableServerLeavesCashOutOffWithTheLogLines) {
    testsupport::LogCapture logs;
    // The address stays on this machine, at a port where no server is expected, so the test needs
    // no outside network to see a failed connection.
    start({{"reward_host", "http://127.0.0.1:1"}, {"reward_key", RewardServerProcess::key}});
    listenForCashOut();
    ASSERT_TRUE(waitForModule());
    EXPECT_EQ(moduleStatus(), 3);
    EXPECT_EQ(cashOutOpened, 0);
    EXPECT_TRUE(logs.contains("load config fail with try all times"));
    EXPECT_TRUE(logs.contains("Voltrel CAdTovix OpenPrizeFail"));
}

TEST_F(ServiceStartTest, AttributionWaitsForItsSettingOrForTheCommandAndComesOnce) {
    testsupport::LogCapture named;
    start({{"ad_attribution_seconds", "3"}, {"ad_attribution_network", "campaign-7"}});  // 0.6 s in
    // 0.6 + 2.3 = 2.9 s is just short of the 3 s setting, and the 0.3 s after it reach 3.2 s, just
    // past it.
    advance(2.3);
    EXPECT_FALSE(send("ads state")["attribution"]);
    advance(0.3);
    EXPECT_TRUE(send("ads state")["attribution"]);
    EXPECT_EQ(moduleStatus(), 1);
    EXPECT_TRUE(named.contains("\"channel\":\"campaign-7\""));

    // With the delay at 100 s the timer cannot fire during the test, so only the command can
    // deliver the attribution.
    start({{"ad_attribution_seconds", "100"}});
    // This capture begins after the restart, so the organic channel line must come from the
    // command and not from start().
    testsupport::LogCapture logs;
    EXPECT_TRUE(send("ads attribution")["delivered"]);
    EXPECT_FALSE(send("ads attribution")["delivered"]);
    EXPECT_EQ(moduleStatus(), 1);
    EXPECT_TRUE(logs.contains("\"channel\":\"organic\""));
}

TEST_F(ServiceStartTest, ASecondStartUpComponentInALaterSceneRemovesItselfAndStartsNothingAgain) {
    // The capture has to exist before start(), or the first component's start line would be missed
    // and the count below would be 0.
    testsupport::LogCapture logs;
    start();
    send("pref set int SwitchScenes 2");
    send("load 1");
    advance(1);
    int starts = 0, initialised = 0;
    // The lines cover both scenes, so a total of one each means that the second component neither
    // started nor initialised the ads again.
    for (const auto& line : logs.lines()) {
        starts += line.find("VoltrelSDK  Start") != std::string::npos;
        initialised += line.find("Voltrel CAdTovixInit") != std::string::npos;
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(logs.contains("another start-up component exists"));
    EXPECT_EQ(send("find //VoltrelSDK")["name"], "VoltrelSDK");
    EXPECT_TRUE(Voltrel::Ad::VoltrelSDK::IsVoltrelSDK());
}

TEST_F(ServiceStartTest, TheGameViewAsksForTheBannerWhichTheNetworkShowsFifteenSecondsAfterStart) {
    start();  // 0.6 s in
    // 0.6 + 13.9 = 14.5 s, still before the fifteen seconds; one more second gives 15.5 s.
    advance(13.9);
    EXPECT_FALSE(send("ads state")["banner"]);
    advance(1);
    EXPECT_TRUE(send("ads state")["banner"]);
    EXPECT_TRUE(send("find //AdBanner")["activeInHierarchy"]);
    // In the strip kept under the game from the start, so nothing of the game sits under it.
    const engine::Vec2 middle = engine().find("//AdBanner")->worldCenter();
    EXPECT_FLOAT_EQ(middle.x, engine().screen().referenceSize().x / 2);
    // The strip is 90 high and lies below the game's bottom edge at y = 0, so it spans -90 to 0
    // and its middle is -45.
    EXPECT_FLOAT_EQ(middle.y, -45);
    EXPECT_FLOAT_EQ(engine().screen().bottomStrip(), 90);
    EXPECT_EQ(count(Names::C_Ad_Banner_Show_Succed), 1);

    send("pref set int SwitchScenes 2");
    send("load 1");
    advance(0.2);
    send("load 0");
    advance(0.2);
    // Scene 0 has now been loaded twice, by start() and by the command, yet the play event must be
    // recorded once.
    EXPECT_EQ(count(Names::C_Play), 1);
    const std::vector<platform::AnalyticsParameter> bottom{{"ad_scenes", std::string("Game")},
                                                           {"ad_position", std::string("Bottom")}};
    for (const char* name : {Names::C_Ad_Banner_Load_Succed, Names::C_Ad_Banner_DidHide}) {
        SCOPED_TRACE(name);
        // The count comes first because the loop below checks nothing when no event has this name.
        EXPECT_EQ(count(name), 1);
        for (const auto& event : events())
            if (event.name == name) {
                EXPECT_EQ(event.parameters, bottom);
            }
    }
}

TEST_F(ServiceStartTest, WithoutTheServicesAnalyticsStaysOffButAdsStillPay) {
    testsupport::LogCapture logs;
    start({{"services_available", "false"}});
    EXPECT_TRUE(logs.contains("Could not resolve all dependencies: UnavailableDisabled"));
    // A failed dependency check must also keep the remote fetch from starting.
    EXPECT_FALSE(logs.contains("Fetching data..."));
    send("ads next reward");
    // The callbacks keep a pointer to this object, so the request must be answered while it is in
    // scope; the 0.2 s below see to that.
    Outcomes outcomes;
    outcomes.request();
    advance(0.2);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"success"});
    EXPECT_TRUE(events().empty());
}

TEST_F(ServiceStartTest, RemoteValuesComeFromTheirSourceAndEveryFetchOutcomeIsLogged) {
    ScratchFolder folder;
    std::ofstream(folder.path / "remote.json") << R"({"Voltrel_ads_Random": 0.5, "Voltrel_level_number": 4})";
    // The array is cut off, so the file can be read but not parsed.
    std::ofstream(folder.path / "broken.json") << "[1, 2";
    // Each row holds the remote source, the outcome forced on the next fetch (null for none) and
    // the log fragments that must appear. A broken and a missing file end in the same failure line
    // as a forced failure.
    const struct {
        std::string source;
        const char* forced;
        std::vector<const char*> lines;
    } cases[] = {
        {"", nullptr, {"Fetch completed successfully!", "Remote data loaded and ready (last fetch time"}},
        {(folder.path / "remote.json").string(), nullptr, {"Remote data loaded and ready"}},
        {(folder.path / "broken.json").string(), nullptr, {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {(folder.path / "missing.json").string(), nullptr, {"Fetch failed for unknown reason"}},
        {"", "throttled", {"Fetch encountered an error.", "Fetch throttled until "}},
        {"", "failure", {"Fetch failed for unknown reason"}},
        {"", "pending", {"Fetch canceled.", "Latest Fetch call still pending."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source + " " + (c.forced ? c.forced : ""));
        // A fresh capture for each row keeps the lines of one case from satisfying the next.
        testsupport::LogCapture logs;
        // The session was given a pointer to the settings, so it is destroyed before they are
        // replaced. start() is not used here because its 0.6 s could let the fetch run before the
        // command below forces its outcome.
        session.reset();
        settings = app::Settings::load(app::allSettings(), {}, [](const std::string&) { return std::nullopt; },
                                       {{"remote_config", c.source}});
        app::HeadlessSession::Options options;
        options.settings = &settings;
        session = std::make_unique<app::HeadlessSession>(options);
        if (c.forced) send(std::string("remote next ") + c.forced);
        // At most 200 steps of 0.02 s make 4 s of game time. The trailing space in "Fetch "
        // matters: "Fetching data..." does not match it, so the loop waits for the outcome and not
        // for the beginning.
        for (int frame = 0; frame < 200 && !logs.contains("Fetch "); ++frame) {
            advance(0.02);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // One outcome may write several lines, and the loop stops at the first, so the others get
        // a little more time.
        advance(0.1);
        for (const char* line : c.lines) EXPECT_TRUE(logs.contains(line)) << line;
    }
    // The fetched values are active, though the pacing keeps its built-in values until they are copied.
    auto& sdk = *engine().findComponent<Voltrel::Ad::VoltrelSDK>();
    EXPECT_TRUE(sdk.isServicesInitialized);
    EXPECT_DOUBLE_EQ(Voltrel::Ad::CAd::Ad().AD_Random, 0.9);
}

TEST_F(ServiceStartTest, DisplayDataCopiesTheRemoteValuesIntoThePacing) {
    ScratchFolder folder;
    std::ofstream(folder.path / "remote.json") << R"({"Voltrel_ads_Random": 0.5, "Voltrel_level_number": 4})";
    start({{"remote_config", (folder.path / "remote.json").string()}});
    const auto& remote = *Voltrel::Ad::AdPlatform::of(engine()).remoteConfig;
    // The loop gives up after 200 frames, so a fetch that never arrives ends in failed
    // expectations below and not in a hang.
    for (int frame = 0; frame < 200 && remote.getLong("Voltrel_level_number") != 4; ++frame) {
        advance(0.02);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The copy happens only on this call; a finished fetch alone leaves the pacing as it was.
    engine().findComponent<Voltrel::Ad::VoltrelSDK>()->DisplayData();
    auto& ad = Voltrel::Ad::CAd::Ad();
    EXPECT_EQ(ad.AD_Level, 4);
    EXPECT_DOUBLE_EQ(ad.AD_Random, 0.5);
    EXPECT_EQ(ad.AD_Between, 5);  // the registered default
}

TEST_F(ServiceStartTest, RemoteValuesAreFetchedFromAWebAddress) {
    httplib::Server web;
    web.Get("/remote.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"Voltrel_level_number": 6})", "application/json");
    });
    // The system picks a free port. Binding before the thread starts makes the number known in
    // time for the address given to start().
    const int port = web.bind_to_any_port("127.0.0.1");
    std::thread serving([&web] { web.listen_after_bind(); });
    start({{"remote_config", "http://127.0.0.1:" + std::to_string(port) + "/remote.json"}});
    const auto& remote = *Voltrel::Ad::AdPlatform::of(engine()).remoteConfig;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (remote.getLong("Voltrel_level_number") != 6 && std::chrono::steady_clock::now() < deadline) {
        advance(0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The listening call returns only after stop(), so joining first would wait for ever. The
    // expectations follow the join because leaving the test with a joinable thread would end the
    // whole process.
    web.stop();
    serving.join();
    EXPECT_EQ(remote.getLong("Voltrel_level_number"), 6);
    EXPECT_EQ(remote.getLong("Voltrel_timeout_between_ads"), 5) << "the registered default stays";
}

TEST_F(ServiceStartTest, PushMessagesReachTheHandlerWithTheirDataAndBadDataIsRefused) {
    start();
    testsupport::LogCapture logs;
    EXPECT_EQ(send(R"(push "Daily gift" "Come back for it" link=brixel://gift day=3)"), (nlohmann::json{{"ok", true}}));
    for (const char* line : {"title: Daily gift", "body: Come back for it", "  day: 3", "  link: brixel://gift"})
        EXPECT_TRUE(logs.contains(line)) << line;
    // These go to the driver directly, because send() fails the test on an error answer. The first
    // has data without a key, the second a title without a body.
    EXPECT_TRUE(session->driver().execute("push Title Body =x").contains("error"));
    EXPECT_TRUE(session->driver().execute("push OnlyTitle").contains("error"));
    EXPECT_TRUE(session->driver().execute("ads next maybe").contains("error"));
    EXPECT_TRUE(session->driver().execute("remote next later").contains("error"));
}

TEST_F(ServiceStartTest, TheDeviceIdIsKeptBesideThePreferencesAndEachRunHasItsOwnSession) {
    ScratchFolder device;
    start({}, device.path / "prefs.db");
    // The information is copied, as the next start() destroys the session and the network it came
    // from.
    const platform::StaticInfo first = network().staticInfo();
    start({}, device.path / "prefs.db");
    const platform::StaticInfo second = network().staticInfo();
    EXPECT_EQ(first.deviceid, second.deviceid);
    EXPECT_NE(first.sessionId, second.sessionId);
    EXPECT_EQ(second.platform, "linux");
    EXPECT_EQ(second.appVersion, BRIXEL_VERSION);
    EXPECT_EQ(second.deviceid.size(), 32u);
}

TEST_F(ServiceStartTest, TheFirstSceneCarriesTheRewardModuleWhichCountsEveryStart) {
    ScratchFolder device;
    // Both runs use the same preferences file, so the stored count carries over: 1 after the first
    // start, 2 after the second.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        start({}, device.path / "prefs.db");
        ASSERT_NE(QivNS::QivSdk::instance, nullptr);
        EXPECT_EQ(QivNS::QivSdk::instance->achievementManager().GetOpenTimes(), run);
    }
}

TEST_F(ServiceStartTest, ANetworkWithoutFillAnswersNoAdAfterTheRetry) {
    start({{"ad_fill_rewarded", "0"}, {"ad_fill_interstitial", "0"}});
    EXPECT_FALSE(send("ads state")["rewardedReady"]);
    EXPECT_FALSE(send("ads state")["interstitialReady"]);
    Outcomes outcomes;
    outcomes.request();
    // The wait is long enough to cover the retry. Comparing the whole list also rules out a skip
    // or a second answer.
    advance(5.1);
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"noad"});
}

TEST_F(ServiceStartTest, ShakesReachTheDeviceLongAsItsVibrationShortAsTheLightHaptic) {
    start();
    ToolUtil::MusicUtil::Instance().PlayShake(ToolUtil::ShakeType::Long);
    ToolUtil::MusicUtil::Instance().PlayShake(ToolUtil::ShakeType::Short);
    const auto& device = dynamic_cast<platform::DesktopDevice&>(*Voltrel::Ad::AdPlatform::of(engine()).device);
    // The exact list shows that each shake makes one device call, in the order played.
    EXPECT_EQ(device.calls(), (std::vector<std::string>{"vibrateLong", "vibrateShort"}));
}

}  // namespace
