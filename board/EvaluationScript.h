// The rating panel: one to five stars, and a store review for four or five.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

class EvaluationScript : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Evaluation_Starts;  // one child per star, its lit mark as child 0
    std::vector<engine::Ref<engine::Button>> buttons_group;
    engine::Ref<engine::Button> Confirm_btn, Close_btn;
    int PreCount = 0;

    void Evaluation(int count);
    void Confirm();

protected:
    void onStart() override;

private:
    void light(int star, bool lit);
};
