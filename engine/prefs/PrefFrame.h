// The value types of the preference store and one frame's worth of changes to them.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// The writes of one frame, applied together: first the clear, then the changes.
struct PrefFrame {
    bool clearAll = false;
    std::map<std::string, std::optional<PrefValue>, std::less<>> changes;  // nullopt deletes the key

    bool empty() const { return !clearAll && changes.empty(); }
    // Folds a later frame into this one, so both land in one transaction.
    void merge(PrefFrame&& later);
};

// Sets map[key] = value, building a key string only when the key is new.
template <class Map, class Value>
void assignByView(Map& map, std::string_view key, Value&& value) {
    auto it = map.find(key);
    if (it != map.end()) it->second = std::forward<Value>(value);
    else map.emplace(std::string(key), std::forward<Value>(value));
}

}  // namespace engine
