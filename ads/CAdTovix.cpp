// Mediation back end: ready checks with one retry, the close handling, and the reward module's start.
#include "ads/CAdTovix.h"

#include "ads/RewardedVideoHook.h"
#include "analytics/CDataEvenName.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "services/ui/RandomX.h"
#include "services/ui/WaitToDoSomething.h"

namespace Voltrel::Ad {

// Drives the ad requests of CAdBase through the mediation SDK and starts the reward module once
// attribution arrives. A rewarded request shows at once or after one retry; onReward then only
// sets isRewardOK, and the close decides between RewardAdReward and RewardAdSkip.
// _rewardedInProgress spans request to outcome, so rewarded notifications outside it end nothing.
// An attribution record leads through GetAttribution to QivApi::Init, whose success opens
// cash-out. Init must run on an object already held by a shared_ptr, since its listeners and its
// banner timer use weak references to it.
CAdTovix::CAdTovix(std::shared_ptr<platform::MediationSdk> sdk) : _sdk(std::move(sdk)) { TAG = "Voltrel CAdTovix"; }

CAdTovix::~CAdTovix() { cancelRetry(); }

void CAdTovix::Init() {
    CAdBase::Init();
    const std::weak_ptr<CAdTovix> self = weak_from_this();
    _sdk->setAttributionListener([self](const platform::AttributionRecord& record) {
        if (auto alive = self.lock()) alive->GetAttribution(record);
    });
    _sdk->setListeners(self, self, self);
    _sdk->requestAttribution();
    // The banner's strip is kept from the start, so the game never moves when the banner comes or goes.
    engine::Engine::current().screen().setBottomStrip(platform::kBannerHeight);
    // Puts up the banner itself; ShowBannerAd, inherited from CAdBase, only records the placement
    // and reports it.
    ToolUtil::WaitToDoSomething::Instance().WaitForTimeToDo(kBannerDelaySeconds, [self] {
        if (auto alive = self.lock()) alive->_sdk->showBanner(platform::BannerPosition::Bottom);
    });
}

void CAdTovix::cancelRetry() {
    // The destructor comes here too, perhaps with the engine already gone and no scheduler left to
    // ask.
    if (_retry && engine::Engine::exists()) engine::Engine::current().scheduler().cancel(_retry);
    _retry = 0;
}

void CAdTovix::onRewardedEnded() {
    // A retry belongs to its request: once that request has an outcome, the retry must answer nobody.
    cancelRetry();
    isRewardOK = false;
    _rewardedInProgress = false;
}

void CAdTovix::ShowRewardAd(std::string_view scenes, std::string_view position, Reward_Succe_Call success,
                            Reward_Skip_Call fail, Reward_NoAd_Call noAd) {
    isRewardOK = false;
    // Drops a retry left by an earlier request, which would otherwise show a second video or end
    // this request as no ad.
    cancelRetry();
    CAdBase::ShowRewardAd(scenes, position, std::move(success), std::move(fail), std::move(noAd));
    _rewardedInProgress = true;
    // An owned copy: the retry runs five seconds later, when the text behind `position` may be
    // gone.
    const std::string placement(position);
    if (_sdk->isRewardedReady()) return _sdk->showRewarded(placement);
    _retry = engine::Engine::current().scheduler().after(
        kRetrySeconds,
        [this, placement] {
            // This timer has fired, so its id is dropped before RewardAdNoAd reaches cancelRetry.
            _retry = 0;
            if (_sdk->isRewardedReady()) return _sdk->showRewarded(placement);
            RewardAdNoAd();
        },
        _alive);
}

void CAdTovix::ShowAdAnyway(std::string_view scenes, std::string_view position, In_Close_Call close) {
    CAdBase::ShowAdAnyway(scenes, position, nullptr);
    const double r = ToolUtil::RandomX::NextDouble();
    // A replay skips the pacing; other positions need all three tests. With AD_Level 2 and no
    // interstitial requested yet, calls at counts 0, 1 and 2 show none and the fourth, at 3, can;
    // a draw of 0.5 passes AD_Random 0.9, one of 0.95 does not.
    const bool show = position == Voltrel::Analytics::CDataEvenName::C_Replay ||
                      (checkAdTimeOut() && AD_Random > r && showAdAnywayNum > AD_Level);
    if (show) {
        ShowInterstitialAd(scenes, position, std::move(close));
    } else if (close) {
        close();
    }
    ++showAdAnywayNum;
}

void CAdTovix::ShowInterstitialAd(std::string_view scenes, std::string_view position, In_Close_Call close) {
    CAdBase::ShowInterstitialAd(scenes, position, std::move(close));
    // When none is ready the request ends at once through InterstitialAdNoAd, which still runs
    // `close`; otherwise `close` waits for the SDK's close notification.
    if (_sdk->isInterstitialReady()) return _sdk->showInterstitial(std::string(position));
    InterstitialAdNoAd();
}

int CAdTovix::getShowAdTimeByTag(const std::string& tag) const { return QivNS::QivApi::GetInt(tag, 0); }

void CAdTovix::GetAttribution(const platform::AttributionRecord& record) {
    log("GetAttribution");
    engine::Log::write("QivSdk", "get attribution correct");
    // The attribution record supplies only the network. The initialiser below is positional, so
    // its order has to follow InitInfo's fields.
    const platform::StaticInfo info = _sdk->staticInfo();
    // The reward server tells platforms apart by this field and knows only the phone build.
    QivNS::InitInfo initInfo{info.gameName, "android",      info.idfa,         info.appVersion,
                             info.deviceid, record.network, info.pn};
    const std::weak_ptr<CAdTovix> self = weak_from_this();
    QivNS::QivApi::Init(
        std::move(initInfo),
        [self](const QivNS::QivConfig& config) {
            if (auto alive = self.lock()) alive->OpenPrizeSuccess(config);
        },
        [self](const std::string& message) {
            if (auto alive = self.lock()) alive->OpenPrizeFail(message);
        });
}

void CAdTovix::OpenPrizeSuccess(const QivNS::QivConfig&) {
    log(" OpenPrizeSuccess: the reward module is open");
    log(" OpenPrizeSuccess: opening cash-out");
    MessageCenter::DispatchMessage(CashOutInfo::OpenCashOutView);
}

void CAdTovix::OpenPrizeFail(const std::string& msg) {
    log(" OpenPrizeFail " + msg);
    log(" OpenPrizeFail: cash-out stays off, " + msg);
}

void CAdTovix::onRewardedVideoAdPlayStart(const std::string&, const platform::AdInfo&) {
    log("----onRewardedVideoAdPlayStart  ");
    if (_rewardedInProgress) RewardAdShowSucce();
}

void CAdTovix::onRewardedVideoAdPlayFail(const std::string&, int code, const std::string& message) {
    log("----onRewardedVideoAdPlayFail  " + std::to_string(code) + " " + message);
    // A failed play runs the caller's no-ad callback, not the skip one.
    if (_rewardedInProgress) RewardAdShowError();
}

void CAdTovix::onRewardedVideoAdPlayClicked(const std::string&, const platform::AdInfo&) {
    log("----onRewardedVideoAdPlayClicked  ");
    RewardAdShowClicked();
}

void CAdTovix::onReward(const std::string&, const platform::AdInfo&) {
    // The caller is not paid yet; the close notification reads this flag. A reward arriving after
    // the close is dropped, since no request is in progress.
    if (_rewardedInProgress) isRewardOK = true;
}

void CAdTovix::onRewardedVideoAdClosed(const std::string&, const platform::AdInfo&) {
    if (!_rewardedInProgress) {
        // A repeated or late close: its request already has its outcome.
        log(" rewarded close without a request in progress, ignored");
        return;
    }
    if (!isRewardOK) return RewardAdSkip();
    RewardAdReward();
    // Comes after the caller's own callback, which RewardAdReward has already run; a skipped video
    // never gets here.
    RewardedVideoHook::Run();
}

void CAdTovix::onInterstitialAdShow(const std::string&, const platform::AdInfo&) {
    log("----onInterstitialAdShow  ");
    InterstitialAdShowSucce();
}

void CAdTovix::onInterstitialAdClose(const std::string&, const platform::AdInfo&) {
    log("----onInterstitialAdClose  ");
    InterstitialAdClose();
}

void CAdTovix::onInterstitialAdClick(const std::string&, const platform::AdInfo&) {
    log("----onInterstitialAdClick  ");
    InterstitialAdClicked();
}

void CAdTovix::onBannerImpression(const std::string&, const platform::AdInfo&) { BannerAdShowSucce(); }

void CAdTovix::onBannerClicked(const std::string&, const platform::AdInfo&) {}

}  // namespace Voltrel::Ad
