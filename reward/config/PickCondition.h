// How the game lets the player collect an offer.
#pragma once

namespace QivNS {

enum class PickCondition {
    ad = 0,          // collected only after a rewarded video
    direct = 1,      // collected at once
    doubleRule = 2,  // doubled, collected after a rewarded video
    nopop = 3,       // credited at once without the collect buttons
};

}  // namespace QivNS
