// Everything both front ends do to a fresh engine before the first scene loads.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PrefOpenOptions.h"

namespace engine {
class Engine;
}

namespace app {

class Settings;

// Exit code of a run that ended with progress the preference store could not save.
inline constexpr int kExitNotSaved = 3;
// The toast the player gets when saving stops working.
inline constexpr const char* kCannotSaveTip = "Progress cannot be saved.";
// The toast the player gets once when a damaged save gave back only part of the progress.
inline constexpr const char* kPartlyReadTip = "Some progress could not be read.";

// The key prefixes a damaged save gives back all or none: the reward module's values only make sense together
// (a balance without the redeem ids it was lowered by would be lowered again).
std::vector<engine::PrefKeySet> prefsKeptTogether();

enum class FrontEnd { Desktop, Headless };

// Registers the scenes, serves sprite sizes, sets up analytics and the outside services (simulated ad network,
// device layer, messaging, remote configuration), hands the reward module its server settings and has the
// player told by a toast when progress cannot be saved. Headless, the device layer only records the pages it
// would open. Throws std::runtime_error naming the path when the level file is missing or a resource file is
// far larger than any of the game's own.
void prepareGame(engine::Engine& engine, const Settings& settings, FrontEnd frontEnd = FrontEnd::Headless);

// A registered scene by build index or name ("demo"); nullopt when there is none.
std::optional<int> sceneIndex(engine::Engine& engine, const std::string& nameOrIndex);

}  // namespace app
