// String-list storage and index shuffling.
#include "services/ui/Tool.h"

#include <utility>

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"

namespace ToolUtil {

namespace {

// Stores a string list as one preference string by joining it with a separator, and reads it back
// by splitting at the same one; the overloads without a separator use a line break. Pieces are
// joined as they are, so they must not contain the separator, and writer and reader must name the
// same one. The index shuffle stands apart and touches no preferences.
constexpr std::string_view kLineSeparator = "\n";

// Gives one piece more than there are separators: "a,,b" split at "," gives "a", "" and "b", and
// an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator is found at every position without moving start on, so the loop below
    // would not end.
    if (separator.empty()) return {text};
    size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

bool Tool::SetStringArray(std::string_view key, std::string_view separator, const std::vector<std::string>& stringArray) {
    // A value stored earlier under the key stays as it was.
    if (stringArray.empty()) return false;
    std::string joined;
    for (size_t i = 0; i < stringArray.size(); ++i) {
        if (i > 0) joined += separator;
        joined += stringArray[i];
    }
    engine::Engine::current().prefs().setString(key, joined);
    return true;
}

bool Tool::SetStringArray(std::string_view key, const std::vector<std::string>& stringArray) {
    return SetStringArray(key, kLineSeparator, stringArray);
}

std::vector<std::string> Tool::GetStringArray(std::string_view key, std::string_view separator) {
    auto& prefs = engine::Engine::current().prefs();
    // Tells an absent key from a stored empty string, which would split into one empty piece.
    if (!prefs.hasKey(key)) return {};
    return split(prefs.getString(key), separator);
}

std::vector<std::string> Tool::GetStringArray(std::string_view key) { return GetStringArray(key, kLineSeparator); }

std::vector<std::string> Tool::GetStringArray(std::string_view key, std::string_view separator,
                                              std::string_view defaultValue, int defaultSize) {
    // A negative size counts as 0; cast unclamped to size_t it would become a huge length.
    if (!engine::Engine::current().prefs().hasKey(key))
        return std::vector<std::string>(static_cast<size_t>(std::max(defaultSize, 0)), std::string(defaultValue));
    return GetStringArray(key, separator);
}

std::vector<std::string> Tool::GetStringArray(std::string_view key, std::string_view defaultValue, int defaultSize) {
    return GetStringArray(key, kLineSeparator, defaultValue, defaultSize);
}

std::vector<int> Tool::RandomTheNum(int length) {
    std::vector<int> order;
    for (int i = 0; i < length; ++i) order.push_back(i);
    auto& random = engine::Engine::current().random();
    // Swaps each slot from the last down with one at or below it; for length 4, i runs 3, 2, 1.
    // Lengths 0 and 1 skip the loop.
    for (int i = length - 1; i > 0; --i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(random.range(0, i + 1))]);
    return order;
}

}  // namespace ToolUtil
