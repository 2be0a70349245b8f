// String lists kept as one preference string, and a random order of indices.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ToolUtil {

struct Tool {
    // False, and nothing stored, for an empty list.
    static bool SetStringArray(std::string_view key, std::string_view separator, const std::vector<std::string>& stringArray);
    static bool SetStringArray(std::string_view key, const std::vector<std::string>& stringArray);
    // An absent key gives an empty list; empty pieces between separators are kept.
    static std::vector<std::string> GetStringArray(std::string_view key, std::string_view separator);
    static std::vector<std::string> GetStringArray(std::string_view key);
    // An absent key gives `defaultSize` copies of `defaultValue`.
    static std::vector<std::string> GetStringArray(std::string_view key, std::string_view separator,
                                                   std::string_view defaultValue, int defaultSize);
    static std::vector<std::string> GetStringArray(std::string_view key, std::string_view defaultValue, int defaultSize);
    // 0 .. length-1 shuffled by the engine's random source.
    static std::vector<int> RandomTheNum(int length);
};

}  // namespace ToolUtil
