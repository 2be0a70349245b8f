// Every setting as a string by key, layered from defaults, the settings file, the environment and the command line.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/Environment.h"
#include "app/settings/SettingDefinition.h"
#include "engine/core/Log.h"

namespace app {

class Settings {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    Settings() = default;
    explicit Settings(Values values) : _values(std::move(values)) {}

    // Later layers win: definitions' defaults < JSON file < BRIXEL_<KEY> variables < command line.
    // A missing file is fine; a malformed one is logged, left untouched and skipped.
    static Settings load(const std::vector<SettingDefinition>& definitions, const std::filesystem::path& file,
                         const Environment& environment, const Values& commandLine);

    // "reward_host" → "BRIXEL_REWARD_HOST"
    static std::string environmentName(std::string_view key);

    bool has(std::string_view key) const { return _values.find(key) != _values.end(); }
    void set(std::string key, std::string value) { _values[std::move(key)] = std::move(value); }
    const Values& values() const { return _values; }

    // Typed reads; a value of the wrong form is logged and the fallback returned.
    std::string string(std::string_view key, std::string_view fallback = "") const;
    int integer(std::string_view key, int fallback) const;
    double number(std::string_view key, double fallback) const;
    bool flag(std::string_view key, bool fallback) const;

private:
    static Values readFile(const std::filesystem::path& file);
    const std::string* find(std::string_view key) const;
    void reportBadValue(std::string_view key, std::string_view kind) const;

    Values _values;
    engine::Logger _log{"Settings"};
};

}  // namespace app
