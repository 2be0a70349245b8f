// The device layer: the country from the setting or the locale, and which pages it agrees to open.
#include <gtest/gtest.h>

#include <map>

#include "platform/device/DesktopDevice.h"

namespace {

using platform::DesktopDevice;

// Drives DesktopDevice with variables looked up in a map instead of the process environment, so
// the results do not depend on the machine. One test checks the country codes, the other reads the
// device's log of calls to see which pages it agreed to open. A name missing from the map counts
// as unset.
platform::EnvironmentLookup environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const std::string& name) -> std::optional<std::string> {
        if (auto it = values.find(name); it != values.end()) return it->second;
        return std::nullopt;
    };
}

// The first variable that is set ends the search even if it names no country: LC_ALL "C" gives US
// although LANG says de_DE. A setting that is no known country, such as "ZZ", falls through to the
// locale.
TEST(DeviceCountry, TheSettingWinsThenTheFirstSetLocaleVariableThenTheUnitedStates) {
    const struct {
        const char* setting;
        std::map<std::string, std::string> environment;
        const char* alpha2;
        const char* alpha3;
    } cases[] = {
        {"", {{"LANG", "de_DE.UTF-8"}}, "DE", "DEU"},
        {"", {{"LC_ALL", "fr_FR@euro"}, {"LANG", "de_DE.UTF-8"}}, "FR", "FRA"},
        {"", {{"LC_MESSAGES", "pt_BR"}, {"LANG", "de_DE.UTF-8"}}, "BR", "BRA"},
        {"", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, "US", "USA"},
        {"", {{"LANG", "en"}}, "US", "USA"},
        {"", {}, "US", "USA"},
        {"jp", {{"LANG", "de_DE.UTF-8"}}, "JP", "JPN"},
        {"ZZ", {{"LANG", "it_IT.UTF-8"}}, "IT", "ITA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha2);
        DesktopDevice device({c.setting, "", false}, environment(c.environment));
        EXPECT_EQ(device.getCountry(), c.alpha2);
        EXPECT_EQ(device.getISO3Country(), c.alpha3);
    }
}

TEST(DesktopDevice, OpensOnlyWebPagesAndTheStoreFromItsSetting) {
    DesktopDevice device({"", "https://store.example/brixel", false}, environment({}));
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://", "http://a b", "ftp://x.example",
                            "https://ok.example/\n--flag"})
        device.openURL(url);
    device.openURL("HTTPS://example.com/page?x=1");
    device.navigateToMarket();
    std::string shared;
    std::string toast;
    device.setClipboard([&](const std::string& text) { shared = text; });
    device.setToast([&](const std::string& text) { toast = text; });
    device.shareApp();
    device.vibrateLong();

    std::vector<std::string> opened;
    // Refused URLs must leave no entry of this form. The prefix "openURL " is 8 characters long,
    // so substr(8) leaves the bare URL. The store page from navigateToMarket is logged the same
    // way.
    for (const auto& call : device.calls())
        if (call.rfind("openURL ", 0) == 0) opened.push_back(call.substr(8));
    EXPECT_EQ(opened, (std::vector<std::string>{"HTTPS://example.com/page?x=1", "https://store.example/brixel"}));
    EXPECT_NE(shared.find("https://store.example/brixel"), std::string::npos);
    EXPECT_EQ(toast, DesktopDevice::kShareToast);
    EXPECT_EQ(device.calls().back(), "vibrateLong");
}

}  // namespace
