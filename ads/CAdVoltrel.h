// The test back end: instead of ads, an on-screen panel whose buttons end the request.
#pragma once

#include "ads/CAdBase.h"

namespace Voltrel::Ad {

class CAdVoltrel final : public CAdBase {
public:
    void Init() override;
    void ShowRewardAd(std::string_view scenes, std::string_view position, Reward_Succe_Call success,
                      Reward_Skip_Call fail, Reward_NoAd_Call noAd) override;
    void ShowAdAnyway(std::string_view scenes, std::string_view position, In_Close_Call close) override;
};

}  // namespace Voltrel::Ad
