// Loading the settings layers and reading typed values.
#include "app/settings/Settings.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

namespace app {
namespace {

// Gathers settings as texts in one map and converts a text only when a typed getter asks for it.
// load() fills the map with defaults and then overwrites entries from the file, the environment
// and the command line, in that order. The number and flag getters return the fallback silently
// for an absent key and log a text they cannot convert. A number must fill its whole text, so 12px
// is refused.
template <class Number>
bool parseWhole(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

}  // namespace

Settings Settings::load(const std::vector<SettingDefinition>& definitions, const std::filesystem::path& file,
                        const Environment& environment, const Values& commandLine) {
    Settings settings;
    for (const auto& definition : definitions) settings._values[definition.key] = definition.defaultValue;
    // Keys without a definition are kept as well, which also makes them open to an environment
    // override in the next step.
    for (auto& [key, value] : readFile(file)) settings._values[key] = std::move(value);
    // Only keys already in the map are looked up, so a variable cannot add a setting; the command
    // line below can.
    for (auto& [key, value] : settings._values)
        if (auto overridden = environment(environmentName(key))) value = std::move(*overridden);
    for (const auto& [key, value] : commandLine) settings._values[key] = value;
    return settings;
}

Settings::Values Settings::readFile(const std::filesystem::path& file) {
    const engine::Logger log{"Settings"};
    Values values;
    std::error_code error;
    if (file.empty() || !std::filesystem::exists(file, error)) return values;
    std::ifstream in(file);
    // On Linux an ifstream can open a directory, so the stream's state alone would not catch one.
    if (!in || std::filesystem::is_directory(file, error)) {
        log.line("cannot read settings file ", file.string(), "; using the defaults");
        return values;
    }
    // With exceptions off, a syntax error comes back as a discarded value, which the next check
    // catches.
    const auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        log.line("settings file ", file.string(), " is not a JSON object of settings; using the defaults and leaving the file as it is");
        return values;
    }
    // Numbers and booleans are stored as their JSON text, so 540 and "540" read the same later.
    for (const auto& [key, value] : json.items()) {
        if (value.is_string())
            values[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean())
            values[key] = value.dump();
        else
            log.line("settings file ", file.string(), ": \"", key, "\" is not a string, number or boolean; ignored");
    }
    return values;
}

std::string Settings::environmentName(std::string_view key) {
    std::string name = "BRIXEL_";
    // The casts matter because isalnum and toupper are undefined for negative char values. Other
    // characters become underscores, so a.b and a_b share BRIXEL_A_B.
    for (char c : key) name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_';
    return name;
}

const std::string* Settings::find(std::string_view key) const {
    auto found = _values.find(key);
    return found == _values.end() ? nullptr : &found->second;
}

void Settings::reportBadValue(std::string_view key, std::string_view kind) const {
    // The value itself stays out of the log: it may be a key.
    _log.line("setting ", key, " is not ", kind, "; using its default");
}

std::string Settings::string(std::string_view key, std::string_view fallback) const {
    const auto* value = find(key);
    return value ? *value : std::string(fallback);
}

int Settings::integer(std::string_view key, int fallback) const {
    const auto* value = find(key);
    int result = 0;
    if (!value) return fallback;
    if (parseWhole(*value, result)) return result;
    reportBadValue(key, "a whole number");
    return fallback;
}

double Settings::number(std::string_view key, double fallback) const {
    const auto* value = find(key);
    double result = 0;
    if (!value) return fallback;
    // For a double, parseWhole takes fractions and exponents too, such as 0.5 and 5e-1.
    if (parseWhole(*value, result)) return result;
    reportBadValue(key, "a number");
    return fallback;
}

bool Settings::flag(std::string_view key, bool fallback) const {
    const auto* value = find(key);
    if (!value) return fallback;
    // The comparison is case-sensitive: True matches neither list, so it is logged and the
    // fallback returned.
    if (*value == "true" || *value == "1" || *value == "yes" || *value == "on") return true;
    if (*value == "false" || *value == "0" || *value == "no" || *value == "off") return false;
    reportBadValue(key, "true or false");
    return fallback;
}

}  // namespace app
