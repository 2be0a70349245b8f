// Language drop-down: one option per language in value order; a change sets the language.
#include "services/localization/LanguageDropdown.h"

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "services/localization/LanguageManager.h"
#include "services/messaging/MessageCenter.h"

namespace ToolUtil {

// Keeps a drop-down and the current language in step, both ways. A pick goes through SetLanguage,
// whose message comes back to OnLanguageChanged here and in other listening drop-downs. Option
// indexes are LanguageType values, so index 3 is JP.
void LanguageDropdown::onStart() {
    auto* dropdown = object().component<engine::Dropdown>();
    if (!dropdown) return;
    dropdown->setOptions(std::vector<std::string>(kLanguageLabels.begin(), kLanguageLabels.end()));
    // languageType() rather than languageKey(), so that a stored choice is adopted before it is
    // shown.
    dropdown->setValue(static_cast<int>(LanguageManager::Instance().languageType()), false);
    dropdown->valueChanged().add([](int index) {
        // An index outside 0 to 17 gives nullopt and changes nothing.
        if (const auto language = languageFromInt(index)) LanguageManager::Instance().SetLanguage(*language);
    });
    _messages.listen(*this, {{Voltrel::CashOutInfo::AmendInitLanguageTool, &LanguageDropdown::OnLanguageChanged}});
}

void LanguageDropdown::onDestroy() { _messages.clear(); }

void LanguageDropdown::OnLanguageChanged(const Voltrel::MessageEntity*) {
    // SetLanguage updates languageKey() before it dispatches, so this already reads the new
    // language.
    if (auto* dropdown = object().component<engine::Dropdown>())
        dropdown->setValue(static_cast<int>(LanguageManager::Instance().languageKey()), false);
}

}  // namespace ToolUtil
