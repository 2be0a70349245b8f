// Request bookkeeping, outcome order, interstitial pacing and the last-ad time shared by every back end.
#include "ads/CAdBase.h"

#include <chrono>
#include <utility>

#include "analytics/CData.h"
#include "analytics/CDataEvenName.h"
#include "engine/core/DeviceClock.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "services/ui/LogUtility.h"
#include "services/ui/TipsView.h"

namespace Voltrel::Ad {

namespace {

using Voltrel::Analytics::CData;
using Names = Voltrel::Analytics::CDataEvenName;

// Keeps the state of one rewarded, one interstitial and one banner request and turns a back end's
// outcome calls into reports and the caller's callback. A Show method stores the placement and
// callbacks; an ending outcome clears isAdTime and runs one slot. Rewarded endings share
// endRewarded, interstitial ones take Ad_Close_Call through runOnce. The time of the last ad lives
// in the preferences, where checkAdTimeOut reads it for pacing. A running engine is needed from
// construction on, for its clock and preferences.
constexpr const char* kNotReadyToast = "Ad is not ready yet, please try again later.";
constexpr const char* kSkipToast = "Skip ads, lose rewards.";

std::string nowText() { return engine::formatDateTime(engine::Engine::current().deviceClock().now()); }

// Empties the slot before the call, so a callback that starts another interstitial fills it anew
// and a repeated close finds nothing to run; an empty slot is skipped.
void runOnce(std::function<void()>& slot) {
    if (auto call = std::exchange(slot, nullptr)) call();
}

}  // namespace

CAdBase::CAdBase() : AD_Last_time(nowText()) {
    log("CAdBase");
    setAdLastTime();
}

void CAdBase::log(std::string_view text) const { ToolUtil::LogUtility::Log(TAG + std::string(text)); }

void CAdBase::reportRewarded(std::string_view eventName) const {
    CData::LogAdEvent(eventName, rewardAdScenes, rewardAdPosition);
}

void CAdBase::reportInterstitial(std::string_view eventName) const {
    CData::LogAdEvent(eventName, interstitialAdScenes, interstitialAdPosition);
}

void CAdBase::reportBanner(std::string_view eventName) const {
    CData::LogAdEvent(eventName, bannerAdScenes, bannerAdPosition);
}

void CAdBase::Init() { log("Init"); }

void CAdBase::SetUIInterfaceListen(OpenUIInterface_SuccessCall success, OpenUIInterface_FailCall fail) {
    OpenUiInterface_successCall = std::move(success);
    OpenUiInterface_failCall = std::move(fail);
}

// Records the request and puts up the loading overlay; an override has to call this first and then
// show the video. The three callbacks have the same type, so a swapped order compiles: skipped
// comes before no ad.
void CAdBase::ShowRewardAd(std::string_view scenes, std::string_view position, Reward_Succe_Call success,
                           Reward_Skip_Call fail, Reward_NoAd_Call noAd) {
    log("ShowRewardAd");
    ToolUtil::TipsView::Instance().OpenLoadUI();
    isAdTime = true;
    rewardAdScenes = scenes;
    rewardAdPosition = position;
    Ad_Succed_Call = std::move(success);
    Ad_Noad_Call = std::move(noAd);
    Ad_Fail_Call = std::move(fail);
    reportRewarded(Names::C_Ad_Rewarded_WillDidShow);
}

void CAdBase::clearRewardedSlots() {
    Ad_Succed_Call = nullptr;
    Ad_Noad_Call = nullptr;
    Ad_Fail_Call = nullptr;
}

void CAdBase::endRewarded(std::string_view eventName, Reward_Succe_Call& slot) {
    ToolUtil::TipsView::Instance().CloseLoadUI();
    isAdTime = false;
    reportRewarded(eventName);
    // Taken out before clearRewardedSlots, which would empty `slot` too, since it refers to one of
    // those members.
    Reward_Succe_Call call = std::exchange(slot, nullptr);
    clearRewardedSlots();
    onRewardedEnded();
    // Runs last because it may request another video: the slots it fills and the isAdTime it sets
    // must not be cleared by the ending request.
    if (call) call();
}

// The video has started, not ended: the overlay goes, but the slots and isAdTime stay for the
// outcome still to come.
void CAdBase::RewardAdShowSucce() {
    ToolUtil::TipsView::Instance().CloseLoadUI();
    reportRewarded(Names::C_Ad_Rewarded_Show_Succed);
}

void CAdBase::RewardAdShowClicked() { reportRewarded(Names::C_Ad_Rewarded_Clicked); }

void CAdBase::RewardAdShowError() {
    endRewarded(Names::C_Ad_Rewarded_Show_Error, Ad_Noad_Call);
    ToolUtil::TipsView::OpenTipsView(kNotReadyToast);
}

void CAdBase::RewardAdNoAd() {
    endRewarded(Names::C_Ad_Rewarded_Show_NoAd, Ad_Noad_Call);
    ToolUtil::TipsView::OpenTipsView(kNotReadyToast);
}

void CAdBase::RewardAdSkip() {
    endRewarded(Names::C_Ad_Rewarded_Skip, Ad_Fail_Call);
    ToolUtil::TipsView::OpenTipsView(kSkipToast);
}

void CAdBase::RewardAdReward() {
    endRewarded(Names::C_Ad_Rewarded_Reward, Ad_Succed_Call);
    // Among the rewarded outcomes only the paid one restarts the pacing gap; a skipped, failed or
    // missing video leaves the stored time alone.
    setAdLastTime();
}

// Reports the request but never runs the close callback, so an override must see to that itself.
void CAdBase::ShowAdAnyway(std::string_view scenes, std::string_view position, In_Close_Call) {
    CData::LogAdEvent(Names::C_Ad_showAdAnyway, scenes, position);
}

void CAdBase::ShowInterstitialAd(std::string_view scenes, std::string_view position, In_Close_Call close) {
    isAdTime = true;
    interstitialAdScenes = scenes;
    interstitialAdPosition = position;
    Ad_Close_Call = std::move(close);
    reportInterstitial(Names::C_Ad_Interstitial_WillDidShow);
    ++showAdAnywayNum;
}

void CAdBase::InterstitialAdLoadSucce() { reportInterstitial(Names::C_Ad_Interstitial_Load_Succed); }

void CAdBase::InterstitialAdShowSucce() { reportInterstitial(Names::C_Ad_Interstitial_Show_Succed); }

void CAdBase::InterstitialAdShowError() {
    reportInterstitial(Names::C_Ad_Interstitial_Show_Error);
    isAdTime = false;
    // The caller waits for its close in every case, a failed show included.
    runOnce(Ad_Close_Call);
}

void CAdBase::InterstitialAdClicked() { reportInterstitial(Names::C_Ad_Interstitial_Clicked); }

void CAdBase::InterstitialAdClose() {
    // Saved before the callback, so a paced request made from it already measures from this close.
    setAdLastTime();
    isAdTime = false;
    runOnce(Ad_Close_Call);
}

void CAdBase::InterstitialAdNoAd() {
    reportInterstitial(Names::C_Ad_Interstitial_Show_NoAd);
    isAdTime = false;
    runOnce(Ad_Close_Call);
}

void CAdBase::BannerAdShowSucce() { reportBanner(Names::C_Ad_Banner_Show_Succed); }

void CAdBase::ShowBannerAd(std::string_view scenes, std::string_view position) {
    log("ShowBanner");
    bannerAdScenes = scenes;
    bannerAdPosition = position;
    reportBanner(Names::C_Ad_Banner_Load_Succed);
}

void CAdBase::HideBannerAd(std::string_view scenes, std::string_view position) {
    log("HideBanner");
    CData::LogAdEvent(Names::C_Ad_Banner_DidHide, scenes, position);
}

std::string CAdBase::getAdLastTime() {
    auto& prefs = engine::Engine::current().prefs();
    // With no stored time the present one is used, so checkAdTimeOut finds a gap of about zero and
    // answers false.
    AD_Last_time = prefs.hasKey(AD_LAST_TIME_KEY) ? prefs.getString(AD_LAST_TIME_KEY) : nowText();
    return AD_Last_time;
}

bool CAdBase::checkAdTimeOut() {
    const std::string lastText = getAdLastTime();
    const engine::LocalTime now = engine::Engine::current().deviceClock().now();
    const auto last = engine::parseDateTime(lastText);
    if (!last) {
        log(" checkAdTimeOut unreadable last-ad time '" + lastText + "', counted as long ago");
        log(" checkAdTimeOut show");
        return true;
    }
    // The absolute difference lets a clock set back still end the wait: with AD_Between at 10, a
    // stored time one hour ahead gives 3600 and passes, while 9 is refused and 10 passes.
    const auto elapsed = std::chrono::abs(now - *last).count();
    log(" checkAdTimeOut pauseT:" + lastText + " resumeT:" + engine::formatDateTime(now) +
        " tsSub.Seconds" + std::to_string(elapsed));
    if (elapsed < AD_Between) {
        log(" checkAdTimeOut Bennn");
        return false;
    }
    log(" checkAdTimeOut show");
    return true;
}

void CAdBase::setAdLastTime() {
    AD_Last_time = nowText();
    auto& prefs = engine::Engine::current().prefs();
    prefs.setString(AD_LAST_TIME_KEY, AD_Last_time);
    // Handed to the background writer now rather than at the frame's end; the frame does not wait on the disk.
    prefs.commitFrame();
}

}  // namespace Voltrel::Ad
