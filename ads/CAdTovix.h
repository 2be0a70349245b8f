// The production back end: the ad-mediation SDK, the reward module's start after the install attribution, and
// the rewarded-video hook after each paid video.
#pragma once

#include <memory>
#include <string>

#include "ads/CAdBase.h"
#include "engine/core/Scheduler.h"
#include "platform/ads/MediationSdk.h"

namespace QivNS {
// Joins CAdBase's request bookkeeping to the SDK's three listener interfaces. Requests come in
// through the CAdBase overrides, the SDK answers through the notifications, and those call
// CAdBase's outcome methods, which run the caller's callbacks. QivConfig is only named here, so
// this header does not pull in the reward module's API.
struct QivConfig;
}

namespace Voltrel::Ad {

// Create it through std::make_shared and call Init afterwards: inside the constructor
// weak_from_this is still empty, so listeners set there would never reach it.
class CAdTovix final : public CAdBase,
                       public platform::RewardedVideoListener,
                       public platform::InterstitialListener,
                       public platform::BannerListener,
                       public std::enable_shared_from_this<CAdTovix> {
public:
    // Wait before the single second look for a rewarded video; the loading overlay stays up
    // meanwhile, and if there is still none the request ends as no ad.
    static constexpr double kRetrySeconds = 5;
    static constexpr double kBannerDelaySeconds = 15;

    // Only stores the SDK, which must not be null, since Init and the requests use it unchecked.
    explicit CAdTovix(std::shared_ptr<platform::MediationSdk> sdk);
    ~CAdTovix() override;

    // Set by the reward-earned notification; cleared when a request starts or ends.
    bool isRewardOK = false;

    void Init() override;
    void ShowRewardAd(std::string_view scenes, std::string_view position, Reward_Succe_Call success,
                      Reward_Skip_Call fail, Reward_NoAd_Call noAd) override;
    void ShowAdAnyway(std::string_view scenes, std::string_view position, In_Close_Call close) override;
    void ShowInterstitialAd(std::string_view scenes, std::string_view position, In_Close_Call close) override;

    // The reward module's counter (tag, 0): videos watched per order.
    int getShowAdTimeByTag(const std::string& tag) const;

    void GetAttribution(const platform::AttributionRecord& record);
    void OpenPrizeSuccess(const QivNS::QivConfig& config);
    void OpenPrizeFail(const std::string& msg);

    bool rewardedInProgress() const { return _rewardedInProgress; }

    // SDK notifications.
    void onRewardedVideoAdPlayStart(const std::string& unitId, const platform::AdInfo& info) override;
    void onRewardedVideoAdPlayFail(const std::string& unitId, int code, const std::string& message) override;
    void onRewardedVideoAdPlayClicked(const std::string& unitId, const platform::AdInfo& info) override;
    void onReward(const std::string& unitId, const platform::AdInfo& info) override;
    void onRewardedVideoAdClosed(const std::string& unitId, const platform::AdInfo& info) override;
    void onInterstitialAdShow(const std::string& unitId, const platform::AdInfo& info) override;
    void onInterstitialAdClose(const std::string& unitId, const platform::AdInfo& info) override;
    void onInterstitialAdClick(const std::string& unitId, const platform::AdInfo& info) override;
    void onBannerImpression(const std::string& unitId, const platform::AdInfo& info) override;
    void onBannerClicked(const std::string& unitId, const platform::AdInfo& info) override;

protected:
    // Called by endRewarded before the caller's callback, so a new request made there starts with
    // the retry and flags already reset.
    void onRewardedEnded() override;

private:
    void cancelRetry();

    std::shared_ptr<platform::MediationSdk> _sdk;
    bool _rewardedInProgress = false;
    // Zero while no retry is waiting.
    engine::TimerId _retry = 0;
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);  // owner of this back end's timers
};

}  // namespace Voltrel::Ad
