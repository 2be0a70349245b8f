// The developer's device plugin: the few static calls the game makes on it by name.
#pragma once

#include <string>

namespace platform {

class DevicePlugin {
public:
    virtual ~DevicePlugin() = default;
    virtual void openURL(const std::string& url) = 0;
    virtual std::string getISO3Country() = 0;
    virtual std::string getCountry() = 0;  // two letters
    virtual void navigateToMarket() = 0;
    virtual void shareApp() = 0;
    virtual void vibrateLong() = 0;
    virtual void vibrateShort() = 0;  // one light "selection" haptic
};

}  // namespace platform
