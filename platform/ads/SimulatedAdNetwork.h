// A local ad network behind the mediation SDK interface: rewarded videos, interstitials and a banner drawn as
// scene objects, fill and load delays from the settings, the install attribution on a timer, and the controls
// headless scripts use to decide how the next videos end.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Ref.h"
#include "platform/ads/MediationSdk.h"

namespace engine {
class Engine;
class SceneObject;
class Text;
}  // namespace engine

namespace platform {

struct AdNetworkSettings {
    double videoSeconds = 6;
    double fillRewarded = 1;       // chance that a load finds a video, 0..1
    double fillInterstitial = 1;
    double loadSeconds = 1;        // how long a load takes after an ad was used or a load found nothing
    double attributionSeconds = 1;
    std::string attributionNetwork = "organic";
    std::string gameName = "Brixel";
    std::string packageName = "com.brixel.game";
    std::string appVersion;
    std::filesystem::path saveFolder;  // where the device id is kept; empty: a new id each run
};

class SimulatedAdNetwork final : public MediationSdk {
public:
    // How a shown rewarded video ends. NoAd answers "not ready" to a request and to its retry.
    enum class RewardedOutcome { Reward, Skip, NoAd, Fail };

    static constexpr const char* kRewardedUnit = "sim-rewarded";
    static constexpr const char* kInterstitialUnit = "sim-interstitial";
    static constexpr const char* kBannerUnit = "sim-banner";

    SimulatedAdNetwork(engine::Engine& engine, AdNetworkSettings settings);
    ~SimulatedAdNetwork() override;

    bool isRewardedReady() override;
    void showRewarded(const std::string& placement) override;
    bool isInterstitialReady() override;
    void showInterstitial(const std::string& placement) override;
    void showBanner(BannerPosition position) override;
    void setListeners(std::weak_ptr<RewardedVideoListener> rewarded, std::weak_ptr<InterstitialListener> interstitial,
                      std::weak_ptr<BannerListener> banner) override;
    void setAttributionListener(AttributionCallback callback) override;
    void requestAttribution() override;
    StaticInfo staticInfo() override { return _info; }

    // Controls.
    void queueRewarded(RewardedOutcome outcome) { _queued.push_back({outcome, 2}); }
    void setRewardedAvailable(bool available);
    void setInterstitialAvailable(bool available);
    // Delivers the attribution now; false when it was delivered already.
    bool deliverAttribution();
    bool attributionDelivered() const { return _attributionDelivered; }
    // Readiness as a report sees it: answers nothing on behalf of a queued "no ad".
    bool rewardedStocked() const { return _rewarded.available && _rewarded.loaded && !_video; }
    bool interstitialStocked() const { return _interstitialStock.available && _interstitialStock.loaded && !_interstitial; }
    bool bannerShown() const { return static_cast<bool>(_banner); }
    bool videoPlaying() const { return static_cast<bool>(_video); }
    bool interstitialShowing() const { return static_cast<bool>(_interstitial); }
    // The player's close buttons: early on a video it is a skip.
    void closeVideo();
    void closeInterstitial();

private:
    struct Queued {
        RewardedOutcome outcome;
        int notReadyAnswers;  // NoAd: how many ready queries it still answers "no"
    };
    struct Inventory {
        bool available = true;  // false: the network has nothing to give until switched back on
        bool loaded = false;
        engine::TimerId loading = 0;
    };

    void post(std::function<void()> step);
    void load(Inventory& inventory, double fill);
    void reload(Inventory& inventory, double fill);
    void playVideo(const std::string& placement);
    void endVideo(bool earned);
    void openVideoOverlay();
    void openInterstitialOverlay();
    void removeOverlay(engine::Ref<engine::SceneObject>& overlay);
    engine::SceneObject& makeOverlay(const std::string& name);

    engine::Engine& _engine;
    AdNetworkSettings _settings;
    StaticInfo _info;
    engine::Random _fillRandom;
    Inventory _rewarded;
    Inventory _interstitialStock;
    std::deque<Queued> _queued;
    std::weak_ptr<RewardedVideoListener> _rewardedListener;
    std::weak_ptr<InterstitialListener> _interstitialListener;
    std::weak_ptr<BannerListener> _bannerListener;
    AttributionCallback _attribution;
    bool _attributionRequested = false;
    bool _attributionDelivered = false;
    engine::Ref<engine::SceneObject> _video;
    engine::Ref<engine::Text> _countdown;
    engine::TimerId _videoEnd = 0;
    engine::TimerId _videoTick = 0;
    double _videoLeft = 0;
    engine::Ref<engine::SceneObject> _interstitial;
    engine::Ref<engine::SceneObject> _banner;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);  // owner of the network's timers
    engine::Logger _log{"SimulatedAdNetwork"};
};

}  // namespace platform
