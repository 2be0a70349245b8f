// The main menu: the two mode buttons and the continue panel of mode 2.
#pragma once

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

class MainScenes : public engine::Component {
public:
    // What the locked mode-1 button says opens it.
    static constexpr const char* kMode1LockedTip = "Finish the tutorial in Start to unlock Level Mode";

    engine::Ref<engine::Button> Scene1_btn, Scene2_btn;
    engine::Ref<engine::SceneObject> Scene1Lock;  // shown on the mode-1 button while mode 1 cannot start
    engine::Ref<engine::SceneObject> Panel;
    engine::Ref<engine::Button> AD_btn, NoAD_btn;

    // Mode 1 builds a board only once the mode-2 tutorial is done.
    static bool Mode1Open(const engine::PreferenceStore& prefs);

protected:
    void onStart() override;

private:
    // Loads the game scene once; presses after the first wait for the load.
    void loadGame();

    bool _loading = false;
};
