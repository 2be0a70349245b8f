// The ad-mediation SDK as the game's back end uses it: readiness, show calls, listeners, attribution, app info.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Extra facts an SDK sends with each notification; the game does not read them.
struct AdInfo {
    std::string network;
};

struct AttributionRecord {
    std::string attrid;
    std::string network;
    std::string campaign;
    std::string adgroup;
    std::string creative;
};

struct StaticInfo {
    std::string gameName;
    std::string pn;  // package name
    std::string appVersion;
    std::string deviceid;
    std::string platform;
    std::string idfa;
    std::string uid;
    std::string sessionId;
};

enum class BannerPosition { Bottom };
// Height of the bottom banner in world units: the game keeps a strip this high for it.
inline constexpr float kBannerHeight = 90;

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoAdPlayStart(const std::string& unitId, const AdInfo& info) = 0;
    virtual void onRewardedVideoAdPlayFail(const std::string& unitId, int code, const std::string& message) = 0;
    virtual void onRewardedVideoAdPlayClicked(const std::string& unitId, const AdInfo& info) = 0;
    virtual void onReward(const std::string& unitId, const AdInfo& info) = 0;
    virtual void onRewardedVideoAdClosed(const std::string& unitId, const AdInfo& info) = 0;
};

class InterstitialListener {
public:
    virtual ~InterstitialListener() = default;
    virtual void onInterstitialAdShow(const std::string& unitId, const AdInfo& info) = 0;
    virtual void onInterstitialAdClose(const std::string& unitId, const AdInfo& info) = 0;
    virtual void onInterstitialAdClick(const std::string& unitId, const AdInfo& info) = 0;
};

class BannerListener {
public:
    virtual ~BannerListener() = default;
    virtual void onBannerImpression(const std::string& unitId, const AdInfo& info) = 0;
    virtual void onBannerClicked(const std::string& unitId, const AdInfo& info) = 0;
};

// Every notification arrives on the main thread. Listeners are held weakly: a gone receiver hears nothing.
class MediationSdk {
public:
    using AttributionCallback = std::function<void(const AttributionRecord&)>;

    virtual ~MediationSdk() = default;

    virtual bool isRewardedReady() = 0;
    virtual void showRewarded(const std::string& placement) = 0;
    virtual bool isInterstitialReady() = 0;
    virtual void showInterstitial(const std::string& placement) = 0;
    virtual void showBanner(BannerPosition position) = 0;

    virtual void setListeners(std::weak_ptr<RewardedVideoListener> rewarded,
                              std::weak_ptr<InterstitialListener> interstitial,
                              std::weak_ptr<BannerListener> banner) = 0;
    virtual void setAttributionListener(AttributionCallback callback) = 0;
    virtual void requestAttribution() = 0;

    virtual StaticInfo staticInfo() = 0;
};

}  // namespace platform
