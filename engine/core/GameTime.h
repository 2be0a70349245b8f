// Game time: advanced only by the frame loop, never read from a clock.
#pragma once

#include <cstdint>

namespace engine {

struct GameTime {
    double deltaTime = 0;          // scaled length of the current frame
    double unscaledDeltaTime = 0;  // length of the current frame as the front end handed it in
    double time = 0;               // scaled seconds since the engine started
    double unscaledTime = 0;
    std::uint64_t frameCount = 0;
    double timeScale = 1;
};

}  // namespace engine
