// The main menu: the two mode buttons and the continue panel of mode 2.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"

class MainScenes : public engine::Component {
public:
    engine::Ref<engine::Button> Scene1_btn, Scene2_btn;
    engine::Ref<engine::SceneObject> Panel;
    engine::Ref<engine::Button> AD_btn, NoAD_btn;

protected:
    void onStart() override;
};
