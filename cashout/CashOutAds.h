// The ad calls of the cash-out core, behind a seam the start-up connects to the ad facade.
#pragma once

#include <functional>
#include <string_view>

namespace engine {
class Engine;
}

namespace Voltrel::CashOut {

class CashOutAds {
public:
    using Callback = std::function<void()>;
    // Exactly one of success (video paid), fail (skipped) and noAd runs.
    using RewardAd = std::function<void(std::string_view scenes, std::string_view position, Callback success,
                                        Callback fail, Callback noAd)>;
    using Interstitial = std::function<void(std::string_view scenes, std::string_view position, Callback close)>;

    // Kept with the engine, so every engine starts unconnected.
    static void Connect(engine::Engine& engine, RewardAd rewardAd, Interstitial interstitial);

    // Unconnected: no video is available.
    static void ShowRewardAd(std::string_view scenes, std::string_view position, Callback success, Callback fail,
                             Callback noAd);
    // Unconnected: nothing is shown and close runs at once.
    static void ShowInterstitialAd(std::string_view scenes, std::string_view position, Callback close);
};

}  // namespace Voltrel::CashOut
