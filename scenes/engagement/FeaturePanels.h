// The chest, marquee, rain and diamond panels in the run-long cash-out layer, and their feature buttons on the
// game screen.
#pragma once

namespace engine {
class SceneObject;
}

namespace Voltrel::CashOut {
class CashOutManager;
}

namespace scenes {

// The treasure chests, the award marquee, the award rain and the diamond exchange, each hidden until its
// opening message; they set themselves up the first time cash-out is on.
void buildFeaturePanels(engine::SceneObject& layer, Voltrel::CashOut::CashOutManager& manager);

// The feature buttons in the band between the board and the boosters; each shows only while cash-out is on.
void buildFeatureButtons(engine::SceneObject& canvas);

}  // namespace scenes
