// The main menu: title, the two mode buttons and the continue panel on a 1080 × 1920 canvas.
#include "scenes/menu/MainMenuScene.h"

#include "board/BGRotate.h"
#include "board/MainScenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/cashout/CashOutLayer.h"
#include "scenes/common/Widgets.h"
#include "services/localization/LanguageMgr.h"

namespace scenes {

namespace {

std::string tr(std::string_view english) { return ToolUtil::LanguageMgr::GetValueToKey(english); }

}  // namespace

void buildMainMenuScene(engine::SceneObject& root) {
    engine::SceneObject& canvas = root.createChild("Canvas");
    canvas.stretchToParent();
    canvas.addComponent<engine::Image>("Sprites/Background_Menu").setCatchesTaps(false);
    auto& menu = canvas.addComponent<MainScenes>();

    engine::Image& rays = addImage(canvas, "Rays", "Sprites/Rays", {800, 800}, {0, 420, 0});
    rays.setCatchesTaps(false);
    rays.setColor({1, 1, 1, 0.5f});
    rays.object().addComponent<BGRotate>();
    engine::Text& title = addLabel(canvas, "Title", "Brixel", 150, {900, 200}, {0, 420, 0});
    title.setBold(true);
    addLabel(canvas, "Subtitle", tr("Pop the tiles!"), 52, {900, 80}, {0, 280, 0});

    menu.Scene2_btn = &addButton(canvas, "Scene2_btn", "Sprites/Button_Green", tr("Start"), {520, 160}, {0, -120, 0}, {});
    menu.Scene1_btn = &addButton(canvas, "Scene1_btn", "Sprites/Button_Blue", tr("Level Mode"), {520, 160}, {0, -320, 0}, {});

    engine::SceneObject& panel = canvas.createChild("Panel");
    panel.stretchToParent();
    panel.addComponent<engine::Image>("Sprites/Mask_Dark").setColor({0, 0, 0, 0.55f});
    engine::SceneObject& box = addImage(panel, "Box", "Sprites/Panel_Small", {776, 496}).object();
    addLabel(box, "Title", tr("Continue your game?"), 54, {700, 80}, {0, 150, 0}, {0.24f, 0.2f, 0.35f, 1});
    menu.AD_btn = &addButton(box, "AD_btn", "Sprites/Button_Green", tr("Continue (video)"), {340, 130}, {-180, -60, 0}, {});
    menu.NoAD_btn = &addButton(box, "NoAD_btn", "Sprites/Button_Orange", tr("New Game"), {340, 130}, {180, -60, 0}, {});
    panel.setActive(false);
    menu.Panel = &panel;
    buildCashOutLayer(root);
}

}  // namespace scenes
