// A named setting with its default and a line of help; the front end's own settings are listed here.
#pragma once

#include <string>
#include <vector>

namespace app {

struct SettingDefinition {
    std::string key;
    std::string defaultValue;
    std::string help;
    bool secret = false;  // never printed
};

// Window size and sound: what the desktop front end reads.
const std::vector<SettingDefinition>& frontEndSettings();

}  // namespace app
