// Button state and click dispatch.
#include "engine/ui/Button.h"

#include "engine/scene/SceneObject.h"

namespace engine {

void Button::setInteractable(bool interactable) {
    _interactable = interactable;
    applyTint();
}

Graphic* Button::targetGraphic() const {
    // With no chosen graphic, the object is searched afresh on each call.
    if (Graphic* chosen = _target.get()) return chosen;
    return object().component<Graphic>();
}

void Button::setTargetGraphic(Graphic* graphic) {
    // The old graphic is untinted while it is still the target; applyTint reaches only the current
    // one, so a greyed graphic would otherwise stay grey after being replaced.
    if (Graphic* previous = targetGraphic()) previous->setTint({});
    _target = graphic;
    applyTint();
}

void Button::setDisabledTint(Color tint) {
    _disabledTint = tint;
    applyTint();
}

void Button::onTap() {
    if (_interactable) _clicked.notify();
}

void Button::applyTint() {
    if (Graphic* graphic = targetGraphic()) graphic->setTint(_interactable ? Color{} : _disabledTint);
}

}  // namespace engine
