// The demo's behaviour; every visible change goes through the engine's tweens, routines and preferences.
#include "scenes/demo/DemoController.h"

#include <cstdio>

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

namespace scenes {

// Holds no count of its own: the stored preference is the only copy, and the label is rebuilt from
// it at start and after each tap or reset. The clock is a routine started once here that loops
// without an end. The label and tile references are filled by the scene builder, and each use
// tests them first, so an unset one just skips its step.
void DemoController::onStart() {
    showCounter();
    startRoutine(tickClock());
}

void DemoController::showCounter() {
    if (auto* text = CounterText.get())
        text->setText("Taps stored: <color=#FFD54A>" + std::to_string(engine().prefs().getInt(kCounterKey)) + "</color>");
}

void DemoController::OnCountButton() {
    auto& prefs = engine().prefs();
    prefs.setInt(kCounterKey, prefs.getInt(kCounterKey) + 1);
    showCounter();
}

void DemoController::OnResetButton() {
    engine().prefs().deleteKey(kCounterKey);
    showCounter();
}

void DemoController::OnAnimateButton() {
    engine::SceneObject* tile = Tile.get();
    if (!tile || _animating) return;
    _animating = true;
    // The fall returns to the height read here. A second tap in mid-flight would read a raised
    // height as home and leave the tile there, so `_animating` turns taps away until the
    // sequence's closing call.
    const engine::Vec3 home = tile->localPosition();
    auto rise = engine::moveLocal(*tile, engine::Axis::Y, home.y + 220, 0.35);
    rise.withEase(engine::Ease::OutBack);
    auto fall = engine::moveLocal(*tile, engine::Axis::Y, home.y, 0.45);
    fall.withEase(engine::Ease::OutBounce);
    auto spin = engine::punchRotation(*tile, 25, 0.45);
    engine::makeSequence(engine().tweens())
        .then(rise)
        .then(fall)
        .alongside(spin)
        .thenCall([this] { _animating = false; })
        .boundTo(object());
}

engine::Routine DemoController::tickClock() {
    while (true) {
        if (auto* text = ClockText.get()) {
            char line[48];
            std::snprintf(line, sizeof line, "Game time %.1f s", engine().time().time);
            text->setText(line);
        }
        co_await engine::waitSeconds(0.5);
    }
}

}  // namespace scenes
