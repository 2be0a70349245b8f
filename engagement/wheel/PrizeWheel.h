// The prize wheel: one free spin per calendar day, further spins after a video; a light runs round the eight
// sectors while the wheel turns and slows down, and the sector it stops on pays.
#pragma once

#include <array>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "reward/rules/CanShowResult.h"

namespace Voltrel::Engagement {

class PieceClaim;

class PrizeWheel : public engine::Component {
public:
    static constexpr int kSectors = 8;
    // The sector each light step shows: steps 1 and 6 swap sectors 6 and 1.
    static constexpr std::array<int, kSectors> kStepSector{0, 6, 2, 3, 4, 5, 1, 7};
    // Degrees the wheel turns per light step, so the lit sector stands under the pointer.
    static constexpr float kStepDegrees = 360.f / kSectors;
    // A spin makes between these many light steps, each count equally likely.
    static constexpr int kFewestSteps = 26;
    static constexpr int kMostSteps = 37;

    std::array<engine::Ref<engine::Image>, kSectors> spinItems;
    engine::Ref<engine::SceneObject> Wheel;  // turns; the sectors are its children
    engine::Ref<engine::Button> spinBtn, backBtn;
    engine::Ref<engine::SceneObject> adObj, spinTextObj, _cashOutView;
    engine::Ref<engine::ScrollView> scrollRect;
    engine::Ref<PieceClaim> _claim;

    // The sector a run of `steps` light steps ends on.
    static int SectorAfter(int steps) { return kStepSector[static_cast<size_t>((steps - 1) % kSectors)]; }
    // Reward event and currency of a sector.
    static std::string EventOf(int sector);
    static std::string CurrencyOf(int sector);

    void ClickSpinBtn();
    void ShowSpinAward(int sector);
    void ChangeSpinBtn();
    void InitSpinCount();

    bool Spinning() const { return _spinning; }
    int Steps() const { return _steps; }
    int SpinCount() const { return _spinCount; }

protected:
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    engine::Routine StartSpin(int steps);
    void Light(int step, bool lit);
    void SetSpinLastTime();
    void Begin();

    int _spinCount = 0;
    double _timeOffset = 0.01;
    int _steps = 0;
    bool _spinning = false;
    QivNS::CanShowResult _offer;
};

}  // namespace Voltrel::Engagement
