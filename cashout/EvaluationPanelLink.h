// Hands the run's cash-out manager, which outlives scene loads, the rating panel of the scene just loaded.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace Voltrel::CashOut {

class EvaluationPanelLink : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Panel;

protected:
    // On creation, before the board asks for a review; again on start for the first scene, whose own manager
    // is created after this.
    void onCreate() override { link(); }
    void onStart() override { link(); }

private:
    void link();
};

}  // namespace Voltrel::CashOut
