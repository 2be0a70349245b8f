// The desktop front end: a window, the mouse as the finger, Escape as the back key, real time clamped per frame.
#pragma once

#include "app/desktop/DesktopOptions.h"

namespace engine {
class Engine;
}

namespace app {

// Runs until the window is closed, the game asks to quit or the screenshot is taken; the engine's quit
// handlers have run when it returns. Returns the process exit code.
int runDesktop(engine::Engine& engine, const DesktopOptions& options);

}  // namespace app
