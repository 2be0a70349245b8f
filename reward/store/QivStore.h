// Typed module values under "QIV_" keys in the preference store, with a registry of every key written.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace QivNS {

class QivStore {
public:
    static constexpr std::string_view keyPrefix = "QIV_";
    static constexpr std::string_view ALL_KEYS = "QIV_all_keys";

    explicit QivStore(engine::PreferenceStore& prefs) : _prefs(prefs) {}

    int GetInt(std::string_view name, int defaultValue) const;
    void SetInt(std::string_view name, int value);
    void AddInt(std::string_view name, int value);

    std::string GetString(std::string_view name, std::string_view defaultValue) const;
    void SetString(std::string_view name, std::string_view value);

    double GetDouble(std::string_view name, double defaultValue) const;
    void SetDouble(std::string_view name, double value);
    void AddDouble(std::string_view name, double value);

    void Save();  // commits to the preference writer; the write itself runs off the main thread

    // Full key -> value text for every registered key.
    std::map<std::string, std::string> GetAll() const;

private:
    enum TypeCode { Integer = 1, String = 2, Float = 3, Double = 4 };

    static std::string fullKey(std::string_view name);
    void registerKey(const std::string& key, TypeCode code);

    engine::PreferenceStore& _prefs;
    engine::Logger _log{"QivStore"};
};

}  // namespace QivNS
