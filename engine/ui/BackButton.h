// Marks a panel: while it is shown, the back key presses the first of `Targets`, its own close buttons, that shows.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

namespace engine {

class BackButton : public Component {
public:
    // None, or none shown yet: the panel swallows the key, so nothing behind it reacts.
    std::vector<Ref<Button>> Targets;
};

}  // namespace engine
