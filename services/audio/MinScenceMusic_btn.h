// The settings panel's two sound switches (effects and music) and the pause panel's open and close animation.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"

namespace ToolUtil {

class MinScenceMusic_btn : public engine::Component {
public:
    // Each switch has the children "ON", "OFF" (the knob at either end), "SoundOn" and "SoundOff" (icons).
    engine::Ref<engine::SceneObject> Btn1;  // sound effects
    engine::Ref<engine::SceneObject> Btn2;  // background music
    engine::Ref<engine::SceneObject> PausePanelTra;  // its child "Pause" is the animated box
    // Sprites of a switch's own image (the track) when on and off; empty leaves the track as it is.
    std::string TrackOnSprite, TrackOffSprite;

    bool IsOn = false;
    bool IsOn2 = false;

    void Music_Toggle();
    void Music_Toggle1();
    void ShowPausePanel();
    void Close_btn();

protected:
    void onStart() override;

private:
    struct SwitchParts {
        engine::Ref<engine::SceneObject> on, off, soundOn, soundOff;
        engine::Ref<engine::Image> track;
    };
    static SwitchParts partsOf(engine::SceneObject* button);
    void show(const SwitchParts& parts, bool isOn) const;
    void toggle(const SwitchParts& parts, bool& state, void (*apply)(bool));
    engine::SceneObject* pauseBox() const;
    void remember(engine::TweenHandle handle);

    SwitchParts _effects;
    SwitchParts _music;
    std::vector<engine::TweenHandle> tween;
};

}  // namespace ToolUtil
