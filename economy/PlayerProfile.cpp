// Reads the profile file strictly: a wrong value is named in the error instead of being played with.
#include "economy/PlayerProfile.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace economy {
namespace {

using nlohmann::json;

// An absent key counts as success and leaves `into` alone, which is how the defaults survive.
// `into` is written only after every check has passed; both 0 and 1 are valid shares.
bool readNumber(const json& object, const char* key, double& into, bool share, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    const double value = it->get<double>();
    if (value < 0) {
        error = std::string("\"") + key + "\" must not be negative";
        return false;
    }
    if (share && value > 1) {
        error = std::string("\"") + key + "\" is a share and must lie between 0 and 1";
        return false;
    }
    into = value;
    return true;
}

// Starts from the present value so that an absent key hands the default back unchanged. A fraction
// is cut off: 3.7 becomes 3.
bool readInteger(const json& object, const char* key, int& into, std::string& error) {
    double value = into;
    if (!readNumber(object, key, value, false, error)) return false;
    into = static_cast<int>(value);
    return true;
}

std::optional<PlayerProfile> readProfile(const json& object, std::string& error) {
    PlayerProfile profile;
    // The order matters: the name may be looked up only once the object is known to contain it. It
    // is read first because the later messages quote it.
    if (!object.is_object() || !object.contains("name") || !object["name"].is_string()) {
        error = "every profile needs a \"name\" text";
        return std::nullopt;
    }
    profile.name = object["name"].get<std::string>();
    // The chain stops at the first refused value, so `error` describes that one and is not
    // overwritten by a later key.
    const bool ok = readNumber(object, "sessions_per_day", profile.sessionsPerDay, false, error) &&
                    readNumber(object, "session_minutes", profile.sessionMinutes, false, error) &&
                    readInteger(object, "levels_per_session", profile.levelsPerSession, error) &&
                    readNumber(object, "video_accept_share", profile.videoAcceptShare, true, error) &&
                    readNumber(object, "feature_share", profile.featureShare, true, error) &&
                    readNumber(object, "rain_coin_tap_share", profile.rainCoinTapShare, true, error) &&
                    readInteger(object, "redeem_videos_per_session", profile.redeemVideosPerSession, error) &&
                    readNumber(object, "redeem_delay_hours", profile.redeemDelayHours, false, error);
    if (!ok) {
        error = "profile \"" + profile.name + "\": " + error;
        return std::nullopt;
    }
    if (const auto it = object.find("opens_wallet"); it != object.end()) {
        if (!it->is_boolean()) {
            error = "profile \"" + profile.name + "\": \"opens_wallet\" must be true or false";
            return std::nullopt;
        }
        profile.opensWallet = it->get<bool>();
    }
    if (const auto it = object.find("retention"); it != object.end()) {
        if (!it->is_array() || it->empty()) {
            error = "profile \"" + profile.name + "\": \"retention\" must be a list of shares";
            return std::nullopt;
        }
        // A given list replaces the default as a whole; its days are not merged with the built-in
        // ones.
        profile.retention.clear();
        for (const json& day : *it) {
            if (!day.is_number() || day.get<double>() < 0 || day.get<double>() > 1) {
                error = "profile \"" + profile.name + "\": every \"retention\" value must lie between 0 and 1";
                return std::nullopt;
            }
            profile.retention.push_back(day.get<double>());
        }
    }
    // Checked apart because readNumber lets 0 through, and a fraction such as 0.9 levels has
    // become 0 by now. PlayerRun divides the session by its number of levels, so zero must not get
    // that far.
    if (profile.sessionMinutes <= 0 || profile.levelsPerSession < 1) {
        error = "profile \"" + profile.name + "\": a session needs a length and at least one level";
        return std::nullopt;
    }
    return profile;
}

}  // namespace

// Days past the end use the last entry: with the default list day 1 gives 0.4, and both day 4 and
// day 30 give 0.2. An empty list means the player comes every day. `day` counts from 0 and must
// not be negative.
double PlayerProfile::retentionOn(int day) const {
    if (retention.empty()) return 1;
    return retention[static_cast<size_t>(std::min<int>(day, static_cast<int>(retention.size()) - 1))];
}

std::optional<ProfileFile> ReadProfiles(std::string_view text, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, so it takes the
    // same error path as valid JSON of the wrong kind.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "the profile file is not a JSON object";
        return std::nullopt;
    }
    const auto list = document.find("profiles");
    if (list == document.end() || !list->is_array() || list->empty()) {
        error = "the profile file needs a non-empty \"profiles\" list";
        return std::nullopt;
    }
    ProfileFile file;
    for (const json& entry : *list) {
        auto profile = readProfile(entry, error);
        // One bad profile refuses the whole file, so a caller never gets a shortened list.
        if (!profile) return std::nullopt;
        file.profiles.push_back(std::move(*profile));
    }
    return file;
}

}  // namespace economy
