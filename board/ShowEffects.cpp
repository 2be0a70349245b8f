// The engine's fill images show progress by their fill amount, so that is what the glow follows.
#include "board/ShowEffects.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

void ShowEffects::onStart() {
    if (engine::SceneObject* glow = object().child(0)) glow->setActive(false);
}

void ShowEffects::onUpdate(double) {
    // Once the glow shows there is nothing left to do, so the fill is looked up only while it is hidden.
    engine::SceneObject* glow = object().child(0);
    if (!glow || glow->activeSelf()) return;
    const auto* fill = object().component<engine::Image>();
    if (fill && fill->fillAmount() > kShowFrom) glow->setActive(true);
}
