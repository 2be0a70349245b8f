// What the frame loop must know to sleep: who animates every frame, and when the engine next has work.
#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

class Engine;

// Run-long count of objects that change every frame outside the tweens (a turning background, particles),
// counted apart when their motion is only decoration.
class FrameDemand {
public:
    void hold(Motion motion = Motion::Needed) { ++holders(motion); }
    void release(Motion motion = Motion::Needed) {
        if (holders(motion) > 0) --holders(motion);
    }
    bool held() const { return _needed > 0; }
    bool decorating() const { return _decoration > 0; }

private:
    int& holders(Motion motion) { return motion == Motion::Needed ? _needed : _decoration; }

    int _needed = 0;
    int _decoration = 0;
};

// Placed on an object that animates in its own per-frame update: while it is shown, frames keep coming.
class AnimatesEveryFrame : public Component {
public:
    explicit AnimatesEveryFrame(Motion motion = Motion::Needed) : _motion(motion) {}

protected:
    void onEnable() override;
    void onDisable() override;

private:
    Motion _motion;
    bool _holding = false;
};

// Real seconds until the engine next has work of its own: 0 while something animates (decoration aside) or
// waits on frames or the network; the earliest timer or timed routine otherwise; nothing when only input or
// decoration can wake it.
std::optional<double> nextDeadline(Engine& engine);
// True while decoration moves: a turning background, a hint's pulse. It looks right at a few frames a second.
bool decorating(Engine& engine);

}  // namespace engine
