// The game HUD's booster bar, keys and the panels it opens: buy, pause, gift boxes and the gold box prize.
#pragma once

#include <string>

#include "engine/render/Renderer.h"

class CreateStar;
class NoviceScript;
class PanelButtons;
class RewardScrppt;

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace scenes {

// A full-screen cover; `blocks` makes it swallow taps.
engine::SceneObject& addScreenCover(engine::SceneObject& parent, std::string name, engine::Color color, bool blocks);

// Pause and gift buttons and the key icons under the top bar; answers the pause button.
engine::Button& buildHudButtons(engine::SceneObject& canvas, PanelButtons& hud);
// The three boosters, each in its own slot that the tutorial reveals, above the bottom buttons.
void buildBoosterBar(engine::SceneObject& canvas, PanelButtons& hud, NoviceScript& tutorial);
// Dims the HUD while a booster waits for a tile; the board is drawn above it.
void buildBlackPanel(engine::SceneObject& canvas, PanelButtons& hud);
void buildBuyPanel(engine::SceneObject& canvas, PanelButtons& hud);
void buildPausePanel(engine::SceneObject& canvas, PanelButtons& hud);
void buildGiftPanels(engine::SceneObject& canvas, PanelButtons& hud, RewardScrppt& rewards);

}  // namespace scenes
