// Marks a panel: while it is shown, the back key presses `Target`, the panel's own close button.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace engine {

class BackButton : public Component {
public:
    Ref<Button> Target;
};

}  // namespace engine
