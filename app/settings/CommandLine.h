// Command-line options: `--set key=value`, `--settings FILE`, `--paths`, `--help` and the options the app adds.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/SettingDefinition.h"
#include "app/settings/Settings.h"

namespace app {

struct CommandLineOption {
    std::string name;        // "--seed"
    std::string valueName;   // "N"; empty for an option without a value
    std::string help;
    std::string settingKey;  // when set, the option's value overrides this setting
};

struct ParsedCommandLine {
    Settings::Values overrides;                          // from --set and options bound to a setting
    std::map<std::string, std::string, std::less<>> given;  // every named option given, by name; "" for flags
    std::vector<std::string> errors;                     // one line per option that could not be read

    bool has(std::string_view name) const { return given.find(name) != given.end(); }
    std::optional<std::string> value(std::string_view name) const;
};

class CommandLine {
public:
    // `options` come after the built-in ones (--help, --paths, --settings FILE, --set KEY=VALUE).
    explicit CommandLine(std::vector<CommandLineOption> options);

    // Accepts "--name value" and "--name=value".
    ParsedCommandLine parse(int argc, const char* const* argv) const;
    // What `--help` prints: usage, the options, then every setting with its environment variable.
    std::string helpText(std::string_view program, const std::vector<SettingDefinition>& settings) const;

private:
    const CommandLineOption* option(std::string_view name) const;

    std::vector<CommandLineOption> _options;
};

}  // namespace app
