// Start-up wiring shared by the desktop and headless front ends.
#include "app/GameSetup.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "ads/AdPlatform.h"
#include "analytics/CData.h"
#include "app/settings/Settings.h"
#include "board/model/LevelFile.h"
#include "cashout/CashOutLinks.h"
#include "engine/resources/ImageSizes.h"
#include "engine/resources/Resources.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "app/settings/Environment.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/device/DesktopDevice.h"
#include "platform/services/LocalServices.h"
#include "reward/sdk/QivRunConfig.h"
#include "reward/store/QivStore.h"
#include "scenes/SceneCatalog.h"
#include "services/localization/LanguageManager.h"
#include "services/ui/TipsView.h"

namespace app {
namespace {

// Seconds after start-up: the first scene is built and shown by then.
constexpr double kPartlyReadDelay = 0.5;

// Far above what the game's own files weigh (levels 22 KB, translations 38 KB, sprites under 100 KB, music under
// 1 MB): a file beyond this is not one of ours, and reading it would stall a frame for seconds.
constexpr engine::Resources::SizeLimit kResourceLimits[] = {
    {".json", 2u << 20}, {".txt", 2u << 20}, {".bytes", 2u << 20}, {".png", 8u << 20}, {".wav", 32u << 20}};

const engine::Logger kLog{"GameSetup"};

// A non-negative number of seconds, or a chance within 0..1; anything else falls back with a log line.
double boundedSetting(const Settings& settings, const char* key, double fallback, double max) {
    const double value = settings.number(key, fallback);
    if (std::isfinite(value) && value >= 0 && value <= max) return value;
    kLog.line("setting ", key, " = ", value, " is out of range; using ", fallback);
    return fallback;
}

void prepareOutsideServices(engine::Engine& engine, const Settings& settings, FrontEnd frontEnd,
                            const std::filesystem::path& saveFolder) {
    auto& services = Voltrel::Ad::AdPlatform::of(engine);
    platform::AdNetworkSettings network;
    network.videoSeconds = boundedSetting(settings, "ad_video_seconds", 6, 3600);
    network.fillRewarded = boundedSetting(settings, "ad_fill_rewarded", 1, 1);
    network.fillInterstitial = boundedSetting(settings, "ad_fill_interstitial", 1, 1);
    network.attributionSeconds = boundedSetting(settings, "ad_attribution_seconds", 1, 3600);
    network.attributionNetwork = settings.string("ad_attribution_network", "organic");
    network.appVersion = BRIXEL_VERSION;
    network.saveFolder = saveFolder;
    services.mediation = std::make_shared<platform::SimulatedAdNetwork>(engine, std::move(network));

    auto device = std::make_shared<platform::DesktopDevice>(
        platform::DesktopDeviceSettings{settings.string("country"), settings.string("store_url"),
                                        frontEnd == FrontEnd::Desktop},
        processEnvironment());
    device->setToast([](const std::string& text) { ToolUtil::TipsView::OpenTipsView(text); });
    services.device = device;
    // The first language follows the device's country, so it is known before the first scene's texts.
    ToolUtil::LanguageManager::Instance().setCountrySource([device] { return device->getCountry(); });

    services.remoteConfig = std::make_shared<platform::LocalRemoteConfig>(engine, settings.string("remote_config"));
    services.messaging = std::make_shared<platform::LocalPushMessaging>(
        engine, saveFolder.empty() ? std::filesystem::path{} : saveFolder / "push_token");
    services.dependencies =
        std::make_shared<platform::LocalDependencies>(engine, settings.flag("services_available", true));
}

}  // namespace

std::vector<engine::PrefKeySet> prefsKeptTogether() {
    return {{std::string(QivNS::QivStore::keyPrefix), &QivNS::QivStore::IsWhole}};
}

void prepareGame(engine::Engine& engine, const Settings& settings, FrontEnd frontEnd) {
    // Without the level file there is no game to play: refuse to start rather than improvise.
    const auto& resources = engine::Resources::of(engine);
    if (!resources.locate(board::LevelFile::kPath, {".json"}))
        throw std::runtime_error("missing level file " + (resources.root() / board::LevelFile::kPath).string() +
                                 ".json");
    if (const auto oversized = resources.findOversized(kResourceLimits))
        throw std::runtime_error("resource file too large: " + *oversized);
    engine::serveImageSizesFromResources();
    engine.prefs().setSaveTroubleHandler([](const std::string&) { ToolUtil::TipsView::OpenTipsView(kCannotSaveTip); });
    // Once the first scene stands, so the toast has a screen to show on.
    if (engine.prefs().recovered())
        engine.scheduler().after(kPartlyReadDelay, [] { ToolUtil::TipsView::OpenTipsView(kPartlyReadTip); });
    // Analytics events, the device id and the messaging token live in the save folder, beside the preferences.
    const std::filesystem::path& prefsFile = engine.prefs().file();
    const std::filesystem::path saveFolder =
        prefsFile.empty() ? std::filesystem::path{} : std::filesystem::absolute(prefsFile).parent_path();
    auto& analytics = engine.emplaceSingleton<platform::LocalAnalytics>(saveFolder);
    // The gateway opens once the start-up component's dependency check has passed.
    Voltrel::Analytics::CData::SetService(&analytics);
    prepareOutsideServices(engine, settings, frontEnd, saveFolder);
    auto& reward = engine.singleton<QivNS::QivRunConfig>();
    reward.settings = {settings.string("reward_host"), settings.string("reward_key")};
    engine.singleton<Voltrel::CashOut::CashOutLinks>() = {settings.string("price_host"),
                                                            settings.string("btc_signup_url")};
    reward.uploadLog = [](const std::string& name, const std::map<std::string, std::string>& parameters) {
        std::vector<platform::AnalyticsParameter> typed;
        for (const auto& [key, value] : parameters) typed.push_back({key, value});
        Voltrel::Analytics::CData::LogEventWith(name, typed);
    };
    scenes::registerAll(engine);
}

std::optional<int> sceneIndex(engine::Engine& engine, const std::string& nameOrIndex) {
    int index = 0;
    auto [end, error] = std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
    if (error == std::errc{} && end == nameOrIndex.data() + nameOrIndex.size() && engine.scenes().find(index))
        return index;
    return engine.scenes().indexOf(nameOrIndex);
}

}  // namespace app
