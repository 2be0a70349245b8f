// Desktop options from the settings.
#include "app/desktop/DesktopOptions.h"

#include <algorithm>

namespace app {

// Builds the start-up options from the settings: each lookup is handed the built-in default,
// window sides are raised to at least 64 and the volume is held within 0 to 1.
DesktopOptions DesktopOptions::fromSettings(const Settings& settings) {
    DesktopOptions options;
    options.windowWidth = std::max(64, settings.integer("window_width", options.windowWidth));
    options.windowHeight = std::max(64, settings.integer("window_height", options.windowHeight));
    options.volume = static_cast<float>(std::clamp(settings.number("volume", options.volume), 0.0, 1.0));
    options.muted = settings.flag("muted", options.muted);
    return options;
}

}  // namespace app
