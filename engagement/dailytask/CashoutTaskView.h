// The level-milestone board: five rows (win 5, 10, 20, 30 and 50 levels), each paying one PayPal reward once.
#pragma once

#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Voltrel::Engagement {

// Holds the milestone board's row template, its targets and amounts, and the parts of the rows
// built from them.
class CashoutTaskView : public engine::Component {
public:
    // References into one built row; any of them is empty when the template lacks that part, so
    // check before use.
    struct TaskInfo {
        engine::Ref<engine::Image> BarImg;
        engine::Ref<engine::Button> RedeemBtn;
        engine::Ref<engine::Text> cash;
        engine::Ref<engine::Text> TaskText;
    };

    engine::Template TaskPre;
    engine::Ref<engine::SceneObject> Content;
    engine::Ref<engine::Text> MyCash;
    int TaskCount = 5;
    std::vector<TaskInfo> TaskInfoList;
    // Read with the same index as cashArr and TaskInfoList: entry 2 is 20 wins for $300. Each
    // entry is also a divisor, so none may be 0.
    std::array<int, 5> Target{5, 10, 20, 30, 50};
    std::array<int, 5> cashArr{100, 200, 300, 400, 500};

    // Row `index` (1..5).
    void OnClickRedeem(int index);
    void OnClickCloseBtn() { object().setActive(false); }

protected:
    void onCreate() override;
    void onEnable() override;

private:
    void RefreshRows();
    bool Claimable(size_t row) const;
};

}  // namespace Voltrel::Engagement
