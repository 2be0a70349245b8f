// Desktop device calls; the opener is started directly (no shell), so a URL is never read as a command.
#include "platform/device/DesktopDevice.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

// Carries out the game's device calls on a desktop and records them in _calls. Pages go through
// openURL, which checks the address before launchOpener starts xdg-open as a child process.
// Sharing and vibration go to optional callbacks that have to be set beforehand to have an effect,
// while the country is resolved once in the constructor.
extern char** environ;

namespace platform {

// _country reads _settings.country, not the moved-from parameter, so _settings must stay declared
// before _country.
DesktopDevice::DesktopDevice(DesktopDeviceSettings settings, const EnvironmentLookup& environment)
    : _settings(std::move(settings)), _country(resolveCountry(_settings.country, environment)) {}

bool DesktopDevice::isOpenableUrl(const std::string& url) {
    std::string scheme;
    const auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    if (url.size() == colon + 3) return false;
    for (char c : url)
        if (std::iscntrl(static_cast<unsigned char>(c)) || c == ' ') return false;
    return true;
}

void DesktopDevice::openURL(const std::string& url) {
    if (!isOpenableUrl(url)) {
        _log.line("refused to open '", url, "': only http and https pages are opened");
        // A refused address is recorded too, under its own prefix, so the call list shows the
        // attempt.
        _calls.push_back("refused " + url);
        return;
    }
    _calls.push_back("openURL " + url);
    if (_settings.openPages) launchOpener(url);
}

void DesktopDevice::launchOpener(const std::string& url) {
    std::string program = "xdg-open";
    // The argument list must end in a null pointer. The address is a single argument, and the
    // const_cast only satisfies the char* signature.
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        _log.line("could not start xdg-open for ", url);
        return;
    }
    // Reaped off the main thread; the game never waits for the browser.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

// Leaves two entries: its own, then the one openURL adds for the store page, opened or refused.
void DesktopDevice::navigateToMarket() {
    _calls.push_back("navigateToMarket");
    openURL(_settings.storeUrl);
}

std::string DesktopDevice::shareText() const { return "Come and pop tiles with me in Brixel! " + _settings.storeUrl; }

void DesktopDevice::shareApp() {
    _calls.push_back("shareApp");
    if (_clipboard) _clipboard(shareText());
    if (_toast) _toast(kShareToast);
}

// Half a second at full strength, against 0.05 seconds at 0.3 for the short one. The call is
// recorded even when no rumble callback is set.
void DesktopDevice::vibrateLong() {
    _calls.push_back("vibrateLong");
    if (_rumble) _rumble(0.5, 1.0f);
}

void DesktopDevice::vibrateShort() {
    _calls.push_back("vibrateShort");
    if (_rumble) _rumble(0.05, 0.3f);
}

}  // namespace platform
