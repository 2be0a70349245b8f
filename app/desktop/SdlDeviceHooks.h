// Gives the desktop device layer what SDL offers: rumble on the first game controller and the clipboard.
#pragma once

struct _SDL_GameController;

namespace platform {
class DesktopDevice;
}

namespace app {

// Connected while alive; the device's hooks are cleared before SDL goes away.
class SdlDeviceHooks {
public:
    explicit SdlDeviceHooks(platform::DesktopDevice* device);
    ~SdlDeviceHooks();
    SdlDeviceHooks(const SdlDeviceHooks&) = delete;
    SdlDeviceHooks& operator=(const SdlDeviceHooks&) = delete;

private:
    bool rumble(double seconds, float strength);

    platform::DesktopDevice* _device;
    _SDL_GameController* _controller = nullptr;
    bool _started = false;
};

}  // namespace app
