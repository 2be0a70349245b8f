// The device plugin on a Linux desktop: web pages through the desktop's opener, the store page, sharing by
// clipboard, rumble on a game controller, and the country from the settings or the locale.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/device/DeviceCountry.h"
#include "platform/device/DevicePlugin.h"

namespace platform {

struct DesktopDeviceSettings {
    std::string country;   // two letters; empty: the locale decides
    std::string storeUrl;  // the game's store page
    bool openPages = true;  // false (headless): calls are only recorded
};

class DesktopDevice final : public DevicePlugin {
public:
    using Rumble = std::function<bool(double seconds, float strength)>;  // false: no controller
    using Clipboard = std::function<void(const std::string& text)>;
    using Toast = std::function<void(const std::string& englishText)>;

    static constexpr const char* kShareToast = "Link copied, share it with your friends!";

    DesktopDevice(DesktopDeviceSettings settings, const EnvironmentLookup& environment);

    // Each is optional: the desktop front end sets what SDL offers, the app the toast.
    void setRumble(Rumble rumble) { _rumble = std::move(rumble); }
    void setClipboard(Clipboard clipboard) { _clipboard = std::move(clipboard); }
    void setToast(Toast toast) { _toast = std::move(toast); }

    void openURL(const std::string& url) override;
    std::string getISO3Country() override { return _country.alpha3; }
    std::string getCountry() override { return _country.alpha2; }
    void navigateToMarket() override;
    void shareApp() override;
    void vibrateLong() override;
    void vibrateShort() override;

    // "openURL https://…", "vibrateLong", …: every call, in order.
    const std::vector<std::string>& calls() const { return _calls; }
    std::string shareText() const;

    // Only http and https URLs without spaces or control characters are opened.
    static bool isOpenableUrl(const std::string& url);

private:
    void launchOpener(const std::string& url);

    DesktopDeviceSettings _settings;
    DeviceCountry _country;
    Rumble _rumble;
    Clipboard _clipboard;
    Toast _toast;
    std::vector<std::string> _calls;
    engine::Logger _log{"DesktopDevice"};
};

}  // namespace platform
