// The front door game code uses for localized texts and images.
#pragma once

#include <string>
#include <string_view>

#include "services/localization/LanguageManager.h"

namespace ToolUtil {

// Static shorthand over the running engine's LanguageManager. It holds no state and fetches the
// manager on each call, so a language change shows in the next lookup. Fallbacks to the key or the
// English image happen in the manager.
struct LanguageMgr {
    static std::string GetValueToKey(std::string_view key) { return LanguageManager::Instance().GetTextByKey(key); }
    static std::string GetValueToKey(std::string_view key, std::string_view value) {
        return LanguageManager::Instance().GetTextByKey(key, value);
    }
    static std::string GetImg(std::string_view name) { return LanguageManager::Instance().GetImgByKey(name); }
    static std::string GetResObj(std::string_view name, std::string_view extension) {
        return LanguageManager::Instance().GetResObj(name, extension);
    }
};

}  // namespace ToolUtil
