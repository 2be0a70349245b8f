// The framework's log: callers put their own class tag at the front of each line.
#pragma once

#include <string_view>

namespace ToolUtil {

struct LogUtility {
    static void Log(std::string_view text);
    static void LogError(std::string_view) {}
};

}  // namespace ToolUtil
