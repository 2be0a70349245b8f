// Cash chips: a currency icon pops out at a board position, bounces on a floor line, flies into its wallet icon
// and credits the reward module when it arrives.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "reward/rules/CanShowResult.h"

namespace Voltrel::CashOut {

// Carried by a chip: its offer is promised when the chip is made (so a quit or a kill mid-flight cannot lose it)
// and paid once, on arrival, or at once when the chip is cut short.
class CashChip : public engine::Component {
public:
    void Promise(const QivNS::CanShowResult& offer);
    void Arrive();

protected:
    void onDestroy() override;

private:
    std::int64_t _promise = 0;
};

class CashOutSmallView : public engine::Component {
public:
    static inline engine::Ref<CashOutSmallView> instance;

    engine::Template DefaultGo;
    engine::Ref<engine::SceneObject> PPTarget, AMTarget, BTCTarget, DATarget, GDTarget;
    float _dropY = -550;

    void CreateCashOutSmall(const std::string& currency, const std::string& eventName, engine::Vec3 pos,
                            engine::SceneObject* parent, bool isWorldToScreen);
    // What the reward module would pay for the reward now, without paying it.
    static double GetCollectCash(const std::string& currency, const std::string& eventName);

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void animate(engine::SceneObject& chip, engine::SceneObject& target);
    void bounce(engine::Ref<engine::SceneObject> chip, int n);

    engine::Logger _log{"<Voltrel>  CashOutSmallView"};
};

}  // namespace Voltrel::CashOut
