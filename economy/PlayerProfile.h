// The player model the economy simulator follows: how often, how long and how a kind of player plays.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace economy {

struct PlayerProfile {
    std::string name;
    double sessionsPerDay = 2;       // mean sessions on a day the player plays; each one starts the reward module
    double sessionMinutes = 8;       // length of one session
    int levelsPerSession = 3;        // levels finished in a session
    double videoAcceptShare = 0.4;   // share of video offers (video-only, doubled, gift chest) the player watches
    double featureShare = 0.6;       // chance that a player uses a given engagement feature at all
    double rainCoinTapShare = 0.5;   // share of falling rain coins the player taps
    int redeemVideosPerSession = 3;  // videos watched on purpose per session while a redeem phase runs
    double redeemDelayHours = 2;     // how long after a tier comes in reach the player asks for it
    std::vector<double> retention{1.0, 0.4, 0.3, 0.25, 0.2};  // chance to play on day d; the last holds on
    bool opensWallet = true;         // the player opens the currency pages once a session

    double retentionOn(int day) const;
};

struct ProfileFile {
    std::vector<PlayerProfile> profiles;
};

// A JSON object {"profiles": [{"name": ..., members as above in snake case}, ...]}; absent members keep the
// defaults. nullopt with `error` set for unreadable text, a negative rate, a share outside 0..1 or a missing name.
std::optional<ProfileFile> ReadProfiles(std::string_view text, std::string& error);

}  // namespace economy
