// Layout of the demo scene, as a scene file would hold it.
#include "scenes/demo/DemoScene.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/common/Widgets.h"
#include "services/localization/LanguageTool.h"
#include "scenes/demo/DemoController.h"

namespace scenes {

// Stacks everything on one full-size canvas, and the controller joins it before the labels and the
// tile exist, so its references are filled as each is made. The clock and counter labels start
// empty because the controller writes their text. Each button calls a controller method, and none
// touches a label or the tile directly.
void buildDemoScene(engine::SceneObject& root) {
    engine::SceneObject& canvas = root.createChild("Canvas");
    canvas.stretchToParent();
    canvas.addComponent<engine::Image>("Sprites/Background_Menu").setCatchesTaps(false);
    canvas.addComponent<ToolUtil::LanguageTool>();  // first, so the first language is set before the rest wakes
    auto& controller = canvas.addComponent<DemoController>();

    addLabel(canvas, "Title", "Brixel engine demo", 84, {1000, 120}, {0, 700, 0});
    controller.ClockText = &addLabel(canvas, "ClockText", "", 48, {900, 70}, {0, 590, 0}, {0.9f, 0.95f, 1, 1});
    controller.CounterText = &addLabel(canvas, "CounterText", "", 60, {900, 90}, {0, 480, 0});

    engine::Image& tile = addImage(canvas, "Tile", "Sprites/Tile_Orange", {200, 200}, {0, 120, 0});
    // The tile is only moved by the controller. An image from `addImage` keeps its default tap
    // handling, so it is turned off here to keep the tile from taking taps.
    tile.setCatchesTaps(false);
    controller.Tile = &tile.object();

    addButton(canvas, "CountButton", "Sprites/Button_Green", "Tap me", {520, 150}, {0, -250, 0},
              engine::callOn(controller, &DemoController::OnCountButton));
    addButton(canvas, "AnimateButton", "Sprites/Button_Blue", "Bounce", {520, 150}, {0, -440, 0},
              engine::callOn(controller, &DemoController::OnAnimateButton));
    addButton(canvas, "ResetButton", "Sprites/Button_Orange", "Reset", {520, 150}, {0, -630, 0},
              engine::callOn(controller, &DemoController::OnResetButton));
}

}  // namespace scenes
