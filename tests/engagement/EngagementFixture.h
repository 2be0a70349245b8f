// A headless game scene with cash-out on, the reward server's clock fixed at the device clock's start and a
// reward configuration for the engagement features, with helpers to read the scene, open the panels and collect
// what they offer.
#pragma once

#include <string>
#include <vector>

#include "tests/cashout/CashOutFixture.h"

namespace engagementtest {

// The sign-in, daily tasks, prize wheel, phone prize and gift boxes. PayPal pays 0.5 and Amazon 0.25 for each
// event; the phone prize needs 3 pieces and 2 videos, each piece event pays 1 piece. "PuzzleiP1" needs a video,
// "PuzzleiP2" is doubled by one, "PuzzleiP4" is credited without the pop-up, "Puzzle1" is never offered,
// "Puzzle4" and "BoxPP" are refused for ten minutes after each offer; every event is collected directly unless
// named here.
std::string engagementConfig();
// The gift chest, treasure chests, award marquee, award rain and diamond exchange: every event paid directly,
// with two diamond offers whose first stages need 30 and 5 diamonds. `chests` false leaves the treasure chests'
// events out, so no chest has an offer.
std::string featureConfig(bool chests = true);

class EngagementTest : public cashouttest::CashOutTest {
protected:
    // The network dates are the dates set on the device clock. Waits for the network clock, which the features
    // date their windows by, and for their set-up.
    explicit EngagementTest(const std::string& config = engagementConfig(), std::vector<std::string> serverArgs = {},
                            double postTimeout = 15);

    void setDate(const std::string& when) { run("clock set \"" + when + "\""); }
    int pref(const std::string& key) {
        const auto value = run("pref get " + key)["value"];
        return value.is_number() ? value.get<int>() : 0;
    }
    bool has(const std::string& key) { return run("pref get " + key)["type"] != "none"; }
    bool active(const std::string& path) { return run("find " + path)["activeInHierarchy"].get<bool>(); }
    bool interactable(const std::string& path) { return run("find " + path)["interactable"].get<bool>(); }
    std::string text(const std::string& path) { return run("find " + path)["text"].get<std::string>(); }
    // Collects the offer of the open receive dialog, whichever card shows it, and lets the coins land.
    void collect();
    // Shows the phone-prize panel and lets it grow in.
    void openPhone();
    void closePhone();
    // A rewarded video watched to the end elsewhere in the game.
    void watchVideo();
    // Wins a mode-2 level of two tiles and presses the victory panel's next-level button.
    void winLevel();
};

}  // namespace engagementtest
