// Base of pop-up panels: the content grows in when the panel is shown and shrinks away when it is closed.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace ToolUtil {

class UITemplate : public engine::Component {
public:
    static constexpr double kAnimationSeconds = 0.3;

    engine::Ref<engine::SceneObject> _all;   // the panel's content root
    engine::Ref<engine::Button> _colseBtn;   // its close button

    // Plays the button sound, shrinks the content, then hides the panel.
    void Close();

protected:
    void onEnable() override;
    void onStart() override;
};

}  // namespace ToolUtil
