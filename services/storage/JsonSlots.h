// Typed values kept as JSON text in one preference-store string each; one slot per member of a key enumeration.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace storage {

// The store of the running engine; the slot operations use it unless they are handed another.
engine::PreferenceStore& currentStore();

// Traits supply `Key`, `kPrefix`, `kLogs` and `name(Key)`. Each traits type has its own `LackKey`.
template <class Traits>
class JsonSlots {
public:
    using Key = typename Traits::Key;

    // Every key read while its slot was absent, in read order; duplicates kept.
    static inline std::vector<Key> LackKey;

    static std::string slotOf(Key key) { return std::string(Traits::kPrefix) + std::string(Traits::name(key)); }

    template <class T>
    static void SetLocalDataByKey(Key key, const T& vaule, engine::PreferenceStore& store = currentStore()) {
        const std::string text = nlohmann::json(vaule).dump();
        if constexpr (Traits::kLogs) log().line("JsonData Set: ", text);
        store.setString(slotOf(key), text);
    }

    // Absent slot: nullopt and the key joins LackKey. Stored "null": nullopt, not counted as absent.
    // Text that does not read as a T: nullopt with a log line; the stored text is left as it is.
    template <class T>
    static std::optional<T> GetLocalDataByKey(Key key, engine::PreferenceStore& store = currentStore()) {
        const std::string slot = slotOf(key);
        std::string text = store.getString(slot);
        if (text.empty()) {
            LackKey.push_back(key);
            text = "null";
        }
        std::optional<T> value = parse<T>(slot, text);
        if constexpr (Traits::kLogs) log().line("JsonData Get: ", value ? nlohmann::json(*value).dump() : "null");
        return value;
    }

private:
    static const engine::Logger& log() {
        static const engine::Logger logger{std::string(Traits::kLogTag)};
        return logger;
    }

    // A fraction beyond the int range (or not finite) would be converted into an int field without a check.
    static bool holdsOutOfRangeNumber(const nlohmann::json& tree) {
        if (tree.is_number_float()) {
            const double value = tree.get<double>();
            return !(value > -2147483648.0 && value < 2147483648.0);
        }
        if (tree.is_structured())
            for (const auto& child : tree)
                if (holdsOutOfRangeNumber(child)) return true;
        return false;
    }

    template <class T>
    static std::optional<T> parse(const std::string& slot, const std::string& text) {
        const nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
        if (tree.is_discarded()) {
            log().line("stored text under ", slot, " is not JSON; treated as absent");
            return std::nullopt;
        }
        if (tree.is_null()) return std::nullopt;
        if (holdsOutOfRangeNumber(tree)) {
            log().line("stored value under ", slot, " holds a number no field can take; treated as absent");
            return std::nullopt;
        }
        try {
            return tree.get<T>();
        } catch (const nlohmann::json::exception& e) {
            log().line("stored value under ", slot, " has the wrong shape (", e.what(), "); treated as absent");
            return std::nullopt;
        }
    }
};

}  // namespace storage
