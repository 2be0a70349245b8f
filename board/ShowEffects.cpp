// The engine's fill images show progress by their fill amount, so that is what the glow follows.
#include "board/ShowEffects.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

void ShowEffects::onStart() {
    if (engine::SceneObject* glow = object().child(0)) glow->setActive(false);
}

void ShowEffects::onUpdate(double) {
    const auto* fill = object().component<engine::Image>();
    engine::SceneObject* glow = object().child(0);
    if (fill && glow && fill->fillAmount() > kShowFrom) glow->setActive(true);
}
