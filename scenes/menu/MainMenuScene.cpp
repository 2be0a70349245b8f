// The main menu: title, the two mode buttons and the continue panel on a 1080 × 1920 canvas.
#include "scenes/menu/MainMenuScene.h"

#include "board/BGRotate.h"
#include "board/MainScenes.h"
#include "engine/scene/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameDemand.h"
#include "engine/ui/BackKeyHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/cashout/CashOutLayer.h"
#include "scenes/common/RunServices.h"
#include "scenes/common/Palette.h"
#include "scenes/common/Widgets.h"
#include "services/localization/LanguageTool.h"

namespace scenes {

namespace {


// Asked when the back key is pressed on the bare menu.
engine::SceneObject& buildQuitPanel(engine::SceneObject& canvas) {
    engine::SceneObject& panel = canvas.createChild("QuitPanel");
    panel.stretchToParent();
    panel.addComponent<engine::Image>("Sprites/Mask_Dark").setColor({0, 0, 0, 0.55f});
    engine::SceneObject& box = addImage(panel, "Box", "Sprites/Panel_Small", {776, 496}).object();
    addCaption(box, "Title", "Quit the game?", 54, {700, 80}, {0, 130, 0}, kInk);
    addButton(box, "Quit_btn", "Sprites/Button_Orange", "Quit", {300, 130}, {-170, -80, 0},
              [&engine = canvas.engine()] { engine.requestQuit(); });
    closeWithBack(panel, &addButton(box, "Cancel_btn", "Sprites/Button_Green", "Cancel", {300, 130}, {170, -80, 0},
                                    hideOnClick(panel)));
    panel.setActive(false);
    return panel;
}

}  // namespace

void buildMainMenuScene(engine::SceneObject& root) {
    addRunServices(root);
    engine::SceneObject& canvas = root.createChild("Canvas");
    canvas.stretchToParent();
    canvas.addComponent<engine::Image>("Sprites/Background_Menu").setCatchesTaps(false);
    canvas.addComponent<ToolUtil::LanguageTool>();  // first, so the first language is set before the rest wakes
    auto& menu = canvas.addComponent<MainScenes>();

    // The title stands under the wallet bar's row, which the cash-out layer keeps at the top of every scene.
    engine::Image& rays = addImage(canvas, "Rays", "Sprites/Rays", {800, 800}, {0, 380, 0});
    rays.setCatchesTaps(false);
    rays.setColor({1, 1, 1, 0.5f});
    rays.object().addComponent<BGRotate>();
    rays.object().addComponent<engine::AnimatesEveryFrame>(engine::Motion::Decoration);
    engine::Text& title = addLabel(canvas, "Title", "Brixel", 150, {900, 200}, {0, 380, 0});
    title.setBold(true);
    addCaption(canvas, "Subtitle", "Pop the tiles!", 52, {900, 80}, {0, 240, 0});

    menu.Scene2_btn = &addButton(canvas, "Scene2_btn", "Sprites/Button_Green", "Start", {520, 160}, {0, -120, 0}, {});
    menu.Scene1_btn = &addButton(canvas, "Scene1_btn", "Sprites/Button_Blue", "Level Mode", {520, 160}, {0, -320, 0}, {});
    // Shown by the menu while Level Mode is locked: a dimming over the button and the tip under it.
    // The button's own shape, darkened: a plain square would stand out past its rounded corners.
    engine::Image& lock = addImage(menu.Scene1_btn->object(), "Scene1Lock", "Sprites/Button_Blue", {520, 160});
    lock.setColor({0, 0, 0, 0.45f});
    lock.setCatchesTaps(false);
    addCaption(lock.object(), "Tip", MainScenes::kMode1LockedTip, 36, {900, 60}, {0, -115, 0});
    lock.object().setActive(false);
    menu.Scene1Lock = &lock.object();

    addLanguageDropdown(canvas, {420, 96}, {0, -520, 0});

    engine::SceneObject& panel = canvas.createChild("Panel");
    panel.stretchToParent();
    panel.addComponent<engine::Image>("Sprites/Mask_Dark").setColor({0, 0, 0, 0.55f});
    engine::SceneObject& box = addImage(panel, "Box", "Sprites/Panel_Small", {776, 496}).object();
    addCaption(box, "Title", "Continue your game?", 54, {700, 80}, {0, 150, 0}, kInk);
    menu.AD_btn = &addButton(box, "AD_btn", "Sprites/Button_Green", "Continue (video)", {340, 130}, {-180, -60, 0}, {});
    menu.NoAD_btn = &addButton(box, "NoAD_btn", "Sprites/Button_Orange", "New Game", {340, 130}, {180, -60, 0}, {});
    closeWithBack(panel, &addButton(box, "Close_btn", "Sprites/Icon_Close", "", {90, 90}, {330, 190, 0}, hideOnClick(panel)));
    panel.setActive(false);
    menu.Panel = &panel;

    engine::SceneObject& quit = buildQuitPanel(canvas);
    auto& back = canvas.addComponent<engine::BackKeyHandler>();
    back.NothingOpen().add([ref = engine::Ref<engine::SceneObject>(&quit)] {
        if (ref) ref->setActive(true);
    });
    buildCashOutLayer(root);
}

}  // namespace scenes
