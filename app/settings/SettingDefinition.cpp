// The front end's settings.
#include "app/settings/SettingDefinition.h"

namespace app {

// Holds one list, built on the first call and kept until the program ends, so the returned
// reference stays valid; numbers and flags are stored as text.
const std::vector<SettingDefinition>& frontEndSettings() {
    static const std::vector<SettingDefinition> settings{
        {"window_width", "540", "window width in pixels"},
        {"window_height", "960", "window height in pixels"},
        {"volume", "1", "master volume from 0 to 1"},
        {"muted", "false", "true silences all sound"},
    };
    return settings;
}

}  // namespace app
