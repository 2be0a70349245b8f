// The praise banner raised by large groups, and the daily-task counters of those groups.
#pragma once

#include <array>
#include <string_view>

#include "engine/scene/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

class RewardScrppt;

class ComboScript : public engine::Component {
public:
    static inline engine::Ref<ComboScript> instances;

    // "Good", "Great", "Amazing", "Unbelieveable"
    std::array<engine::Template, 4> ComboGroup;

    void CreateCombo(int count, RewardScrppt* rewardScrppt);
    void CreatePrefab(const engine::Template& banner, RewardScrppt* rewardScrppt, int count);
    void SetCount(std::string_view word);

    // The banner of a group size: 0..3, or -1 for none.
    static int BannerFor(int count);

protected:
    void onStart() override { instances = this; }
    void onDestroy() override;
};
