// Base of every ad back end: request state, the caller's callbacks, interstitial pacing and the ad reports.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Voltrel::Ad {

using Reward_Succe_Call = std::function<void()>;
using Reward_NoAd_Call = std::function<void()>;
using Reward_Skip_Call = std::function<void()>;
using In_Close_Call = std::function<void()>;
using OpenUIInterface_SuccessCall = std::function<void()>;
using OpenUIInterface_FailCall = std::function<void()>;

class CAdBase {
public:
    // Counts this start as the end of an ad, so a fresh run waits the full gap before a paced interstitial.
    CAdBase();
    virtual ~CAdBase() = default;
    CAdBase(const CAdBase&) = delete;
    CAdBase& operator=(const CAdBase&) = delete;

    static constexpr const char* kLastTimeKey = "VOLTREL_AD_LAST_TIME_KEY";
    const std::string AD_LAST_TIME_KEY = kLastTimeKey;

    // Slots of the current requests. Every outcome takes its slot's callback out before calling it, so a
    // request ends with exactly one callback and a late or repeated notification calls nobody.
    OpenUIInterface_SuccessCall OpenUiInterface_successCall;
    OpenUIInterface_FailCall OpenUiInterface_failCall;
    Reward_Succe_Call Ad_Succed_Call;
    Reward_NoAd_Call Ad_Noad_Call;
    Reward_Skip_Call Ad_Fail_Call;
    In_Close_Call Ad_Close_Call;

    std::string rewardAdScenes;
    std::string rewardAdPosition;
    std::string interstitialAdScenes;
    std::string interstitialAdPosition;
    std::string bannerAdScenes;
    std::string bannerAdPosition;

    int showAdAnywayNum = 0;
    int AD_Level = 2;
    int AD_Between = 10;
    int AD_Between_Rew = 10;
    double AD_Random = 0.9;
    std::string AD_Last_time;
    bool isAdTime = false;

    std::string TAG = "Voltrel CAdBase ";

    // Requests, in the order of the back ends' slots.
    virtual void Init();
    virtual void SetUIInterfaceListen(OpenUIInterface_SuccessCall success, OpenUIInterface_FailCall fail);
    // Exactly one of success, fail (skipped) or noAd runs later.
    virtual void ShowRewardAd(std::string_view scenes, std::string_view position, Reward_Succe_Call success,
                              Reward_Skip_Call fail, Reward_NoAd_Call noAd);

    // Outcomes, called by a back end in reaction to its SDK.
    virtual void RewardAdShowSucce();
    virtual void RewardAdShowError();
    virtual void RewardAdNoAd();
    virtual void RewardAdShowClicked();
    virtual void RewardAdSkip();
    virtual void RewardAdReward();

    // A paced interstitial: `close` always runs, at once when none is shown.
    virtual void ShowAdAnyway(std::string_view scenes, std::string_view position, In_Close_Call close);
    // An interstitial without pacing: `close` runs when it ends or when there is none.
    virtual void ShowInterstitialAd(std::string_view scenes, std::string_view position, In_Close_Call close);
    virtual void InterstitialAdLoadSucce();
    virtual void InterstitialAdShowSucce();
    virtual void InterstitialAdShowError();
    virtual void InterstitialAdClicked();
    virtual void InterstitialAdClose();
    virtual void InterstitialAdNoAd();

    virtual void BannerAdShowSucce();
    virtual void ShowBannerAd(std::string_view scenes, std::string_view position);
    virtual void HideBannerAd(std::string_view scenes, std::string_view position);

    std::string getAdLastTime();
    // True once at least AD_Between seconds have passed since the last ad; an unreadable stored time counts
    // as long ago.
    bool checkAdTimeOut();
    void setAdLastTime();

protected:
    void log(std::string_view text) const;
    void reportRewarded(std::string_view eventName) const;
    void reportInterstitial(std::string_view eventName) const;
    void reportBanner(std::string_view eventName) const;
    // Ends the rewarded request: overlay closed and no request in progress before the caller's callback.
    void endRewarded(std::string_view eventName, Reward_Succe_Call& slot);
    // Hook for back ends: a rewarded request has ended (any outcome).
    virtual void onRewardedEnded() {}

private:
    void clearRewardedSlots();
};

}  // namespace Voltrel::Ad
