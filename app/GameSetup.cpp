// Start-up wiring shared by the desktop and headless front ends.
#include "app/GameSetup.h"

#include <charconv>
#include <stdexcept>

#include "analytics/CData.h"
#include "app/settings/Settings.h"
#include "board/model/LevelFile.h"
#include "board/pending/PendingAds.h"
#include "cashout/CashOutAds.h"
#include "engine/resources/ImageSizes.h"
#include "engine/resources/Resources.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "platform/analytics/LocalAnalytics.h"
#include "reward/sdk/QivRunConfig.h"
#include "scenes/SceneCatalog.h"

namespace app {

void prepareGame(engine::Engine& engine, const Settings& settings) {
    // Without the level file there is no game to play: refuse to start rather than improvise.
    const auto& resources = engine::Resources::of(engine);
    if (!resources.locate(board::LevelFile::kPath, {".json"}))
        throw std::runtime_error("missing level file " + (resources.root() / board::LevelFile::kPath).string() +
                                 ".json");
    engine::serveImageSizesFromResources();
    // Analytics events go to a JSON-lines file in the save folder, beside the preferences.
    auto& analytics = engine.emplaceSingleton<platform::LocalAnalytics>(engine.prefs().file().parent_path());
    Voltrel::Analytics::CData::StartService(analytics);
    auto& reward = engine.singleton<QivNS::QivRunConfig>();
    reward.settings = {settings.string("reward_host"), settings.string("reward_key")};
    reward.uploadLog = [](const std::string& name, const std::map<std::string, std::string>& parameters) {
        std::vector<platform::AnalyticsParameter> typed;
        for (const auto& [key, value] : parameters) typed.push_back({key, value});
        Voltrel::Analytics::CData::LogEventWith(name, typed);
    };
    connectCashOutAds(engine);
    scenes::registerAll(engine);
}

void connectCashOutAds(engine::Engine& engine) {
    using Voltrel::CashOut::CashOutAds;
    CashOutAds::Connect(
        engine,
        [](std::string_view scenes, std::string_view position, CashOutAds::Callback success, CashOutAds::Callback fail,
           CashOutAds::Callback noAd) { board::PendingAds::ShowRewardAd(scenes, position, success, fail, noAd); },
        [](std::string_view scenes, std::string_view position, CashOutAds::Callback close) {
            board::PendingAds::ShowAdAnyway(scenes, position, close);
        });
}

std::optional<int> sceneIndex(engine::Engine& engine, const std::string& nameOrIndex) {
    int index = 0;
    auto [end, error] = std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index);
    if (error == std::errc{} && end == nameOrIndex.data() + nameOrIndex.size() && engine.scenes().find(index))
        return index;
    return engine.scenes().indexOf(nameOrIndex);
}

}  // namespace app
