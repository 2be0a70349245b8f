// Setting keys of the game; the reward key has no default and is never printed.
#include "app/GameSettings.h"

namespace app {

// Builds the full list of settings by appending the game's own keys, with default and description,
// to those of the front end. Defaults are texts; prepareGame turns them into numbers, flags or
// paths when it reads them.
std::vector<SettingDefinition> allSettings() {
    std::vector<SettingDefinition> all = frontEndSettings();
    all.push_back({"reward_host", "", "reward server, scheme and authority (http://127.0.0.1:8765)"});
    all.push_back({"reward_key", "", "16-character key shared with the reward server", true});
    all.push_back({"price_host", "", "cryptocurrency price service, scheme and authority"});
    all.push_back({"btc_signup_url", "https://www.coinbase.com/signup",
                   "exchange sign-up page opened when bitcoin details are entered"});
    // The numeric ad defaults here are repeated as fallbacks in prepareGame, so change both
    // together. It accepts 0 to 3600 seconds: "7200" is logged as out of range and becomes 6.
    all.push_back({"ad_video_seconds", "6", "length of a simulated rewarded video, in seconds"});
    all.push_back({"ad_fill_rewarded", "1", "chance (0..1) that the ad network finds a rewarded video"});
    all.push_back({"ad_fill_interstitial", "1", "chance (0..1) that the ad network finds an interstitial"});
    all.push_back({"ad_attribution_seconds", "1", "seconds until the install attribution arrives"});
    all.push_back({"ad_attribution_network", "organic", "network named by the install attribution"});
    all.push_back({"remote_config", "", "remote configuration values: a JSON file or an http(s) URL"});
    all.push_back({"services_available", "true", "whether the hosted analytics and messaging services can run"});
    all.push_back({"country", "", "two-letter country of the device; empty: from the locale"});
    all.push_back({"store_url", "https://play.google.com/store/apps/details?id=com.brixel.game",
                   "the game's store page"});
    // The path is joined from adjacent literals at compile time, so BRIXEL_SOURCE_DIR has to be a
    // string literal.
    all.push_back({"resources_dir", BRIXEL_SOURCE_DIR "/resources", "folder the game loads its resources from"});
    return all;
}

}  // namespace app
