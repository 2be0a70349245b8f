// A headless game with cash-out on and a reward configuration for every engagement event, with helpers to open
// the panels and collect what they offer.
#pragma once

#include <string>

#include "tests/cashout/CashOutFixture.h"

namespace engagementtest {

// PayPal pays 0.5 and Amazon 0.25 for each event; the phone prize needs 3 pieces and 2 videos, each piece event
// pays 1 piece. "PuzzleiP1" needs a video, "PuzzleiP2" is doubled by one, "PuzzleiP4" is credited without the
// pop-up, "Puzzle1" is never offered, "Puzzle4" and "BoxPP" are refused for ten minutes after each offer; every
// event is collected directly unless named here.
std::string engagementConfig();

class EngagementTest : public cashouttest::CashOutTest {
protected:
    // The reward server's clock stands at the device clock's start, so the network dates are the dates set.
    explicit EngagementTest(int scene = 1, std::vector<std::string> serverArgs = {}, double postTimeout = 15);

    void setDate(const std::string& when) { run("clock set \"" + when + "\""); }
    int pref(const std::string& key) {
        const auto value = run("pref get " + key)["value"];
        return value.is_number() ? value.get<int>() : 0;
    }
    bool has(const std::string& key) { return run("pref get " + key)["type"] != "none"; }
    bool active(const std::string& path) { return run("find " + path)["activeInHierarchy"].get<bool>(); }
    bool interactable(const std::string& path) { return run("find " + path)["interactable"].get<bool>(); }
    std::string text(const std::string& path) { return run("find " + path)["text"].get<std::string>(); }
    // Collects the open receive dialog's direct offer and lets the coins land.
    void collect(const std::string& card = "_payPalReceive");
    // Shows the phone-prize panel and lets it grow in.
    void openPhone();
    void closePhone();
    // A rewarded video watched to the end elsewhere in the game.
    void watchVideo();
};

}  // namespace engagementtest
