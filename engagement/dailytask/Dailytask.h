// The daily task board of the game scene: six counters the puzzle advances, each claimable at its target.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Voltrel::Engagement {

class Dailytask : public engine::Component {
public:
    struct Task {
        std::string_view row, counterKey, targetKey;
        int firstTarget, step;
        std::string_view currency, event;
    };
    static const std::array<Task, 6> Tasks;

    static Dailytask* Instances() { return _instances.get(); }

    std::vector<engine::Ref<engine::Button>> Btn_Group;
    std::vector<engine::Ref<engine::Slider>> Slider_Group;
    std::vector<engine::Ref<engine::Text>> Count_Group;
    engine::Ref<engine::SceneObject> Times;
    engine::Ref<engine::Button> Day_btn, Exit_btn;
    engine::Ref<engine::SceneObject> Day_Panel;

    // Claims the task whose row is named `Btn_name`.
    void Get_Money(std::string_view Btn_name);
    void PlayAnim(bool b);
    void ShowDayPanel();
    void CloseDayPanel();

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void RollOver();
    void RefreshRow(size_t row);
    void RefreshMarker();
    void Consume(size_t row);

    static inline engine::Ref<Dailytask> _instances;
};

}  // namespace Voltrel::Engagement
