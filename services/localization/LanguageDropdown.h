// Lets the player pick the language from a drop-down on the same object.
#pragma once

#include "engine/scene/Component.h"

namespace ToolUtil {

class LanguageDropdown : public engine::Component {
protected:
    void onStart() override;
};

}  // namespace ToolUtil
