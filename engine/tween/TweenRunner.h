// Placeholder until the tween system lands: the frame loop's tween stage.
#pragma once

namespace engine {

class TweenRunner {
public:
    void advance(double /*dt*/) {}
};

}  // namespace engine
