// Sweeps restart after a random 2 to 4 s; a pulse restarts when its fade-out ends. Both stop with the object.
#include "cashout/CurrencyLight.h"

#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Voltrel::CashOut {

void CurrencyLight::onStart() {
    const engine::Vec3 at = object().localPosition();
    // The sweep runs from x -750 to 750; height and depth stay as placed in the scene.
    _startPos = {-750, at.y, at.z};
    if (_isScale) pulse();
    else sweep();
}

void CurrencyLight::sweep() {
    object().setLocalPosition(_startPos);
    engine::moveLocal(object(), engine::Axis::X, _startPos.x + 1500, Time).boundTo(object());
    // The delay counts from the start of the sweep, not its end. It is at least 2 s, so a sweep of
    // the default 1.5 s finishes before the light jumps back.
    invoke(engine().random().range(2, 5), [this] { sweep(); });
}

void CurrencyLight::pulse() {
    auto* image = object().component<engine::Image>();
    if (!image) return;
    engine::SceneObject& light = object();
    // The fade-in runs beside the sequence and takes 0.3 s, so the light is fully visible before
    // the first growth step ends at 0.5 s.
    engine::fadeAlpha(*image, 1, 0.3).boundTo(light);
    light.setLocalScale({0, 0, 1});
    engine::SequenceHandle beat = engine::makeSequence(engine().tweens());
    beat.then(engine::scaleTo(light, 1.2f, 0.5).withEase(engine::Ease::OutQuad))
        .then(engine::scaleTo(light, 1.3f, 0.5).withEase(engine::Ease::OutQuad))
        .alongside(engine::fadeAlpha(*image, 0, 0.5).withEase(engine::Ease::OutQuad))
        .thenCall([self = engine::Ref<CurrencyLight>(this)] {
            // Each beat lasts one second and builds a new sequence for the next; the reference
            // stops the chain once the component is gone.
            if (self) self->pulse();
        });
    beat.boundTo(light);
}

}  // namespace Voltrel::CashOut
