// Layout of the engagement features: the sign-in panel, the phone-prize panel with its wheel and their entry
// buttons in the cash-out layer; the daily task board and the milestone board in the game scene.
#pragma once

namespace engine {
class SceneObject;
}

namespace Voltrel::CashOut {
class CashOutManager;
}

namespace scenes {

// Inside the run-long cash-out layer: panels the manager opens and the row of feature buttons.
void buildEngagementPanels(engine::SceneObject& layer, Voltrel::CashOut::CashOutManager& manager);
// The daily task board with its entry button, and the milestone board it opens, on the game scene's canvas.
void buildDailyTaskBoard(engine::SceneObject& canvas);

}  // namespace scenes
