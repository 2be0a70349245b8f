// Where the settings file and the save folder live, following the XDG base directory conventions.
#pragma once

#include <filesystem>
#include <string>

#include "app/settings/Environment.h"

namespace app {

struct SettingsPaths {
    std::filesystem::path settingsFile;  // $XDG_CONFIG_HOME/brixel/settings.json or ~/.config/brixel/settings.json
    std::filesystem::path saveFolder;    // $XDG_DATA_HOME/brixel or ~/.local/share/brixel
    std::filesystem::path prefsFile() const { return saveFolder / "prefs.db"; }
    std::filesystem::path logFile() const { return saveFolder / "brixel.log"; }

    static SettingsPaths fromEnvironment(const Environment& environment);
    // What `--paths` prints.
    std::string describe() const;
};

}  // namespace app
