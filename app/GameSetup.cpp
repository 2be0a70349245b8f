// Start-up wiring shared by the desktop and headless front ends.
#include "app/GameSetup.h"

#include <charconv>

#include "app/settings/Settings.h"
#include "engine/resources/ImageSizes.h"
#include "engine/runtime/Engine.h"
#include "reward/sdk/QivRunConfig.h"
#include "scenes/SceneCatalog.h"

namespace app {

void prepareGame(engine::Engine& engine, const Settings& settings) {
    engine::serveImageSizesFromResources();
    auto& reward = engine.singleton<QivNS::QivRunConfig>();
    reward.settings = {settings.string("reward_host"), settings.string("reward_key")};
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
