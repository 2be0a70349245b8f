// Setting keys of the game; the reward key has no default and is never printed.
#include "app/GameSettings.h"

namespace app {

std::vector<SettingDefinition> allSettings() {
    std::vector<SettingDefinition> all = frontEndSettings();
    all.push_back({"reward_host", "", "reward server, scheme and authority (http://127.0.0.1:8765)"});
    all.push_back({"reward_key", "", "16-character key shared with the reward server", true});
    all.push_back({"price_host", "", "cryptocurrency price service, scheme and authority"});
    all.push_back({"resources_dir", BRIXEL_SOURCE_DIR "/resources", "folder the game loads its resources from"});
    return all;
}

}  // namespace app
