// SDL rumble and clipboard for the device layer.
#include "app/desktop/SdlDeviceHooks.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "platform/device/DesktopDevice.h"

namespace app {

namespace {
// Registers two callbacks on the device, one for rumble and one for clipboard text, and withdraws
// both on destruction. The rumble callback holds a pointer to this object, while the clipboard one
// captures nothing. A controller is opened by the first rumble request that finds one and is kept
// for later requests until it is detached.
const engine::Logger kLog{"SdlDeviceHooks"};
}

SdlDeviceHooks::SdlDeviceHooks(platform::DesktopDevice* device) : _device(device) {
    if (!_device) return;
    _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_started) kLog.line("no game controller support: ", SDL_GetError());
    _device->setRumble([this](double seconds, float strength) { return rumble(seconds, strength); });
    _device->setClipboard([](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0) kLog.line("cannot use the clipboard: ", SDL_GetError());
    });
}

SdlDeviceHooks::~SdlDeviceHooks() {
    if (!_device) return;
    _device->setRumble({});
    _device->setClipboard({});
    if (_controller) SDL_GameControllerClose(_controller);
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlDeviceHooks::rumble(double seconds, float strength) {
    if (!_started) return false;
    if (_controller && !SDL_GameControllerGetAttached(_controller)) {
        SDL_GameControllerClose(_controller);
        _controller = nullptr;
    }
    // Skipped while a controller is open; one that fails to open leaves the pointer null, so the
    // search goes on to the next.
    for (int i = 0; !_controller && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) _controller = SDL_GameControllerOpen(i);
    if (!_controller) return false;
    // The clamp keeps the cast within 16 bits: a strength of 0.5 gives 32767 for both motors.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xffff);
    return SDL_GameControllerRumble(_controller, level, level, static_cast<Uint32>(seconds * 1000)) == 0;
}

}  // namespace app
