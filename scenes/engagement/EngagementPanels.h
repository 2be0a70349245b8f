// Layout of the engagement features: the sign-in panel, the phone-prize panel with its wheel, the milestone
// board, their entry buttons, and the game scene's daily task board.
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
// The daily task board and its entry button on the game scene's canvas.
void buildDailyTaskBoard(engine::SceneObject& canvas);

}  // namespace scenes
