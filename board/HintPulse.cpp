// One tween for the whole hint group: the group's tiles always share a phase, so one value serves them all.
#include "board/HintPulse.h"

#include "engine/runtime/Engine.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"

namespace board {

// Pulses a set of tiles from one repeating tween. start stops the previous pulse, resets and
// records the new tiles, and runs a value through the beat; show turns it into a scale with
// scaleAt and applies it to every live tile.
float HintPulse::scaleAt(double seconds) {
    const double beat = 2 * kHalfBeat;
    // Drops whole beats: 2.75 seconds leaves 0.75, which lies in the falling half and becomes
    // 0.25, halfway back before easing.
    double into = seconds - beat * static_cast<double>(static_cast<long long>(seconds / beat));
    const bool rising = into < kHalfBeat;
    if (!rising) into -= kHalfBeat;
    const float eased = engine::applyEase(engine::kDefaultEase, static_cast<float>(into / kHalfBeat));
    return rising ? 1 + (kPeak - 1) * eased : kPeak + (1 - kPeak) * eased;
}

void HintPulse::start(engine::SceneObject& owner, const std::vector<engine::Ref<Brixel_Cell>>& tiles) {
    stop();
    for (const auto& tile : tiles) {
        Brixel_Cell* live = tile.get();
        if (!live) continue;
        engine::SceneObject& object = live->object();
        object.setLocalScale({1, 1, 1});
        _tiles.push_back({std::static_pointer_cast<engine::SceneObject>(object.shared_from_this()), &object});
    }
    // With no live tile there is nothing to animate, so no tween is created.
    if (_tiles.empty()) return;
    _beat = engine::tweenValue(owner.engine().tweens(), 0.0f, static_cast<float>(2 * kHalfBeat), 2 * kHalfBeat,
                               [this](float seconds) { show(seconds); })
                .withEase(engine::Ease::Linear)
                .repeatForever()
                .boundTo(owner)
                .asDecoration();
}

void HintPulse::stop() {
    _beat.stop();
    _beat = {};
    // The weak handle must be tested first, since the raw pointer may dangle once it has expired.
    for (const Pulsing& tile : _tiles)
        if (!tile.handle.expired() && !tile.object->isDestroyed()) tile.object->setLocalScale({1, 1, 1});
    _tiles.clear();
}

void HintPulse::show(float seconds) {
    const float scale = scaleAt(seconds);
    // Dead tiles are dropped before the loop below dereferences the rest.
    std::erase_if(_tiles, [](const Pulsing& tile) { return tile.handle.expired() || tile.object->isDestroyed(); });
    for (const Pulsing& tile : _tiles) tile.object->setLocalScale({scale, scale, scale});
    if (_tiles.empty()) _beat.stop();
}

}  // namespace board
