// Everything both front ends do to a fresh engine before the first scene loads.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class Settings;

// Registers the scenes, serves sprite sizes, starts analytics and hands the reward module its server settings.
// Throws std::runtime_error naming the path when the level file is missing.
void prepareGame(engine::Engine& engine, const Settings& settings);

// Connects the cash-out core's ad calls to the game's ad layer.
void connectCashOutAds(engine::Engine& engine);

// A registered scene by build index or name ("demo"); nullopt when there is none.
std::optional<int> sceneIndex(engine::Engine& engine, const std::string& nameOrIndex);

}  // namespace app
