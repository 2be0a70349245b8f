// The settings the game itself reads (beside the front end's window and sound settings).
#pragma once

#include <vector>

#include "app/settings/SettingDefinition.h"

namespace app {

// Front-end settings first, then the game's: reward server host and key, price service host, the simulated ad
// network and outside services, the device's country and store page, resources folder.
std::vector<SettingDefinition> allSettings();

}  // namespace app
