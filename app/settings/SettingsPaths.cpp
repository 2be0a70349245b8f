// XDG folder resolution.
#include "app/settings/SettingsPaths.h"

#include <sstream>

#include "engine/core/Log.h"

namespace app {
namespace {

// An XDG variable counts only when it holds an absolute path; otherwise the folder under the home is used.
std::filesystem::path baseFolder(const Environment& environment, const std::string& variable,
                                 const std::filesystem::path& underHome) {
    // An empty path is not absolute, so a variable set to nothing is passed over like a relative
    // one.
    if (auto value = environment(variable); value && std::filesystem::path(*value).is_absolute()) return *value;
    if (auto home = environment("HOME"); home && !home->empty()) return std::filesystem::path(*home) / underHome;
    engine::Logger{"SettingsPaths"}.line("neither ", variable, " nor HOME is set; using the current folder");
    // Here the result depends on the folder the program is started from.
    return std::filesystem::current_path() / underHome;
}

}  // namespace

// The two folders are resolved separately: with XDG_CONFIG_HOME=/cfg, HOME=/home/u and no
// XDG_DATA_HOME, the settings are in /cfg/brixel/settings.json and the saves in
// /home/u/.local/share/brixel. The braces fill the members in declaration order, so settingsFile
// must stay first.
SettingsPaths SettingsPaths::fromEnvironment(const Environment& environment) {
    return {baseFolder(environment, "XDG_CONFIG_HOME", ".config") / "brixel" / "settings.json",
            baseFolder(environment, "XDG_DATA_HOME", ".local/share") / "brixel"};
}

std::string SettingsPaths::describe() const {
    std::ostringstream text;
    text << "settings file: " << settingsFile.string() << "\n"
         << "save folder:   " << saveFolder.string() << "\n"
         << "preferences:   " << prefsFile().string() << "\n"
         << "log file:      " << logFile().string() << "\n";
    return text.str();
}

}  // namespace app
