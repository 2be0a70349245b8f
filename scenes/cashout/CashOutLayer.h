// Layout of the run-long cash-out layer (balance icons, receive dialog, chips, PayPal hint) and of the BTC slider.
#pragma once

namespace engine {
class SceneObject;
}

namespace scenes {

// The cash-out manager's object with everything it shows; placed in every scene, the first copy is kept.
void buildCashOutLayer(engine::SceneObject& root);
// The BTC level slider with its eight gifts and claim button, as a child of `parent`.
void buildBtcSlider(engine::SceneObject& parent, float y);

}  // namespace scenes
