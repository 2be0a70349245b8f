// Parsing options and writing the help text.
#include "app/settings/CommandLine.h"

#include <sstream>

namespace app {

// Turns argv into values by option name, setting overrides and error texts, and builds the help
// from the same option table. The constructor joins the built-in options with the caller's,
// parse() looks each argument up there, and value() reads back what was stored. Parsing neither
// prints nor exits, so the caller must check errors before using the rest.
std::optional<std::string> ParsedCommandLine::value(std::string_view name) const {
    auto found = given.find(name);
    if (found == given.end()) return std::nullopt;
    return found->second;
}

CommandLine::CommandLine(std::vector<CommandLineOption> options)
    : _options{{"--help", "", "print this help and exit", ""},
               {"--paths", "", "print where the settings and the saves live, and exit", ""},
               {"--settings", "FILE", "read the settings from FILE instead of the settings file", ""},
               {"--set", "KEY=VALUE", "override one setting (repeatable)", ""}} {
    _options.insert(_options.end(), options.begin(), options.end());
}

// Searches front to back, so a built-in option hides an added one of the same name. The pointer
// refers into _options.
const CommandLineOption* CommandLine::option(std::string_view name) const {
    for (const auto& candidate : _options)
        if (candidate.name == name) return &candidate;
    return nullptr;
}

ParsedCommandLine CommandLine::parse(int argc, const char* const* argv) const {
    ParsedCommandLine parsed;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        std::optional<std::string> inlineValue;
        // Splits at the first '=' only: --set=volume=0.5 gives the name --set and the value
        // volume=0.5.
        if (auto equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
            inlineValue = argument.substr(equals + 1);
            argument.resize(equals);
        }
        const CommandLineOption* known = option(argument);
        if (!known) {
            parsed.errors.push_back("unknown option " + argument);
            continue;
        }
        std::string value;
        if (!known->valueName.empty()) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < argc) {
                // Takes the next argument as it is, even one starting with dashes; ++i keeps the
                // loop from reading it again as an option.
                value = argv[++i];
            } else {
                parsed.errors.push_back(argument + " needs " + known->valueName);
                continue;
            }
        } else if (inlineValue) {
            parsed.errors.push_back(argument + " takes no value");
            continue;
        }
        if (known->name == "--set") {
            const auto equals = value.find('=');
            // The key must not be empty but the value may be: volume= stores an empty text, while
            // =1 is an error.
            if (equals == std::string::npos || equals == 0) {
                parsed.errors.push_back("--set needs KEY=VALUE, got \"" + value + "\"");
                continue;
            }
            // Bound options write to the same map, so for one key the last argument wins.
            parsed.overrides[value.substr(0, equals)] = value.substr(equals + 1);
        } else if (!known->settingKey.empty()) {
            parsed.overrides[known->settingKey] = value;
        }
        // A repeated option keeps only its last text here, while the overrides keep every --set
        // key.
        parsed.given[known->name] = value;
    }
    return parsed;
}

std::string CommandLine::helpText(std::string_view program, const std::vector<SettingDefinition>& settings) const {
    std::ostringstream text;
    text << "Usage: " << program << " [options]\n\nOptions:\n";
    for (const auto& entry : _options) {
        std::string head = entry.name + (entry.valueName.empty() ? "" : " " + entry.valueName);
        // Pads the head to 24 characters: --help has 6 and gets 18 spaces. A head of 24 or more
        // gets one.
        text << "  " << head << std::string(head.size() < 24 ? 24 - head.size() : 1, ' ') << entry.help << "\n";
    }
    text << "\nSettings (settings file < environment variable < --set):\n";
    for (const auto& setting : settings) {
        text << "  " << setting.key << " (" << Settings::environmentName(setting.key) << "): " << setting.help;
        if (!setting.secret) text << "; default \"" << setting.defaultValue << "\"";
        text << "\n";
    }
    return text.str();
}

}  // namespace app
