// The English key of a text whose object name must stay as it is (a button's "Text", a panel's "Title").
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace ToolUtil {

// `LanguageTool` localizes an object carrying this by `Key`, as if the object were named "Label-" + `Key`.
class LanguageText : public engine::Component {
public:
    std::string Key;
};

}  // namespace ToolUtil
