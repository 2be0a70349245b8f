// What the frame loop must know to sleep: who animates every frame, and when the engine next has work.
#pragma once

#include <optional>

#include "engine/scene/Component.h"

namespace engine {

class Engine;

// Run-long count of objects that change every frame outside the tweens (a turning background, particles).
class FrameDemand {
public:
    void hold() { ++_holders; }
    void release() {
        if (_holders > 0) --_holders;
    }
    bool held() const { return _holders > 0; }

private:
    int _holders = 0;
};

// Placed on an object that animates in its own per-frame update: while it is shown, frames keep coming.
class AnimatesEveryFrame : public Component {
protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool _holding = false;
};

// Real seconds until the engine next has work of its own: 0 while something animates or waits on frames or the
// network; the earliest timer or timed routine otherwise; nothing when only input can wake it.
std::optional<double> nextDeadline(Engine& engine);

}  // namespace engine
