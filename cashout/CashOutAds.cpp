// Forwards to whatever the start-up connected, per engine.
#include "cashout/CashOutAds.h"

#include "engine/runtime/Engine.h"

namespace Voltrel::CashOut {

namespace {

// Holds the two ad functions in the engine's singleton, so a call always reaches those connected
// to the current engine. Connect replaces both at once, and passing an empty function disconnects
// that kind of ad.
struct Connection {
    CashOutAds::RewardAd rewardAd;
    CashOutAds::Interstitial interstitial;
};

Connection& connection() { return engine::Engine::current().singleton<Connection>(); }

}  // namespace

void CashOutAds::Connect(engine::Engine& engine, RewardAd rewardAd, Interstitial interstitial) {
    auto& held = engine.singleton<Connection>();
    held.rewardAd = std::move(rewardAd);
    held.interstitial = std::move(interstitial);
}

void CashOutAds::ShowRewardAd(std::string_view scenes, std::string_view position, Callback success, Callback fail,
                              Callback noAd) {
    // Calling an empty std::function throws, hence the test; unconnected, only noAd can run, so
    // callers still get an answer.
    if (const auto& show = connection().rewardAd) return show(scenes, position, std::move(success), std::move(fail), std::move(noAd));
    if (noAd) noAd();
}

void CashOutAds::ShowInterstitialAd(std::string_view scenes, std::string_view position, Callback close) {
    if (const auto& show = connection().interstitial) return show(scenes, position, std::move(close));
    if (close) close();
}

}  // namespace Voltrel::CashOut
