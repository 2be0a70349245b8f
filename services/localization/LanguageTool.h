// Localizes the objects of a screen by their names, and again whenever the language changes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "services/localization/ColorText.h"
#include "services/localization/LanguageType.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace ToolUtil {

// Naming convention: "Label-English text" shows the text translated; "Label-Text with *=value" puts the value in
// place of "*"; an image "Label-Name" shows the language's image Path + "Name", and "Label-Name#" also takes
// the image's native size. An object with a `LanguageText` is localized by that component's key instead of its name.
class LanguageTool : public engine::Component {
public:
    std::string Path;                                  // prefix of this tool's image keys
    LanguageType languageType = LanguageType::En;      // the language chosen at first start
    std::vector<engine::Ref<engine::SceneObject>> _amendTargets;
    std::vector<ColorText> _colorTexts;

    // True once a tool has woken in this engine (the first one chooses the first language).
    static bool IsLanguageToolBool();

    void AlterTarget(engine::SceneObject& item) const;
    engine::Color GetColor(size_t index) const;
    // "<color=#RRGGBB>" + target + "</color>" in colour group `index`'s colour for the current language.
    std::string GetHtmlStringRGB(size_t index, const std::string& target) const;
    void Localize();

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void chooseFirstLanguage();
    void OnLanguageChanged(const Voltrel::MessageEntity* entity);
    void alterSubtree(engine::SceneObject& root) const;

    Voltrel::Subscriptions _messages;
    engine::Logger _log{"LanguageTool"};
};

}  // namespace ToolUtil
