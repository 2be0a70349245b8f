// Test back end requests: the panel shows at once and hands the caller's callbacks to its buttons.
#include "ads/CAdVoltrel.h"

#include "ads/TestAdView.h"

namespace Voltrel::Ad {

void CAdVoltrel::Init() {
    CAdBase::Init();
    log("SDK_Attribution Listener------------");
}

void CAdVoltrel::ShowRewardAd(std::string_view scenes, std::string_view position, Reward_Succe_Call success,
                              Reward_Skip_Call fail, Reward_NoAd_Call noAd) {
    CAdBase::ShowRewardAd(scenes, position, success, fail, noAd);
    log("SDK_ShowRewardAd------------");
    RewardAdShowSucce();
    TestAdView::ShowReward(std::move(success), std::move(fail), std::move(noAd));
}

void CAdVoltrel::ShowAdAnyway(std::string_view scenes, std::string_view position, In_Close_Call close) {
    CAdBase::ShowAdAnyway(scenes, position, nullptr);
    TestAdView::ShowInter(std::move(close));
}

}  // namespace Voltrel::Ad
