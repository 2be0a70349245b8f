// A game scene with cash-out on and a reward configuration that pays every engagement event directly, with
// two diamond offers whose first stages need 30 and 5 diamonds.
#pragma once

#include <string>

#include "tests/cashout/CashOutFixture.h"

namespace featuretest {

// `chests` false leaves the treasure chests' events out, so no chest has an offer.
std::string featureConfig(bool chests = true);

class FeatureTest : public cashouttest::CashOutTest {
protected:
    // Waits for the network clock, which the features date their windows by, and their set-up.
    explicit FeatureTest(const std::string& config = featureConfig(), std::vector<std::string> serverArgs = {},
                         double postTimeout = 15);

    bool shown(const std::string& path) { return run("find " + path)["activeInHierarchy"].get<bool>(); }
    std::string text(const std::string& path) { return run("find " + path)["text"].get<std::string>(); }
    int pref(const std::string& key) { return run("pref get " + key)["value"].is_number() ? run("pref get " + key)["value"].get<int>() : 0; }
    // Collects the offer of the open receive dialog, whichever card shows it, and lets the coins land.
    void collect();
    // Wins a mode-2 level of two tiles and presses the victory panel's next-level button.
    void winLevel();
};

}  // namespace featuretest
