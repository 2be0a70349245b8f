// Deadlines come from game time, so a time scale of 0 leaves only the frame-bound work.
#include "engine/runtime/FrameDemand.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/tween/TweenRunner.h"
#include "engine/web/WebClient.h"

namespace engine {

// Tells the frame loop how long it may sleep. Enabled animators add to a shared count in
// FrameDemand and give it back when disabled, with _holding limiting each to one hold.
// nextDeadline and decorating combine those counts with the tweens, and nextDeadline also asks the
// web client, the posted work and the timers.
void AnimatesEveryFrame::onEnable() {
    if (_holding) return;
    engine().singleton<FrameDemand>().hold(_motion);
    _holding = true;
}

void AnimatesEveryFrame::onDisable() {
    if (!_holding) return;
    engine().singleton<FrameDemand>().release(_motion);
    _holding = false;
}

std::optional<double> nextDeadline(Engine& engine) {
    if (engine.singleton<FrameDemand>().held() || engine.tweens().runs(Motion::Needed) || !engine.web().idle() ||
        !engine.mainThread().empty())
        return 0.0;
    std::optional<double> game;
    for (const auto& due : {engine.scheduler().nextDue(), engine.routines().nextWake()})
        if (due) game = game ? std::min(*game, *due) : *due;
    if (!game || *game <= 0) return game;
    const double scale = engine.time().timeScale;
    if (scale <= 0) return std::nullopt;
    // Turns game seconds into real ones: 3 game seconds at scale 0.5 are 6 real seconds.
    return *game / scale;
}

bool decorating(Engine& engine) {
    return engine.singleton<FrameDemand>().decorating() || engine.tweens().runs(Motion::Decoration);
}

}  // namespace engine
