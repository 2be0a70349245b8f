// The tutorial of the first mode-2 levels: reveals the boosters one per level and limits taps to a guided tile.
#pragma once

#include <vector>

#include "board/Brixel_Cell.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

class NoviceScript : public engine::Component {
public:
    static inline engine::Ref<NoviceScript> Instances;

    engine::Ref<engine::Button> DeStoryStarButton, AllChangeStar, ExchangeStarButton;
    engine::Ref<engine::SceneObject> Handle, Mask;
    std::vector<engine::Ref<Brixel_Cell>> StarList;  // handed over by the board controller
    engine::Ref<engine::Button> Back_btn;

    // With `show`, only the tile at (row, column) stays tappable; without, every tile and the back button are.
    void ShowHighlights(bool show, int column, int row);

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void guide(const engine::Ref<engine::Button>& booster, float lowered);
};
