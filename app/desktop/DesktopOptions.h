// What the desktop front end is told at start-up: window, sound and an optional screenshot.
#pragma once

#include <filesystem>
#include <string>

#include "app/settings/Settings.h"
#include "engine/core/Math.h"

namespace platform {
class DesktopDevice;
}

namespace app {

struct DesktopOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Brixel";
    float volume = 1;
    bool muted = false;
    engine::Color letterbox{0.07f, 0.08f, 0.12f, 1};
    // When set, the window's pixels are saved there after `screenshotFrames` frames and the app quits.
    std::filesystem::path screenshotFile;
    int screenshotFrames = 30;
    // The device layer that gets SDL's rumble and clipboard while the window is open; none: not connected.
    platform::DesktopDevice* device = nullptr;

    // window_width, window_height, volume and muted.
    static DesktopOptions fromSettings(const Settings& settings);
};

}  // namespace app
