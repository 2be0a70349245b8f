// The game HUD's wallet and keys and the handlers of the buttons that leave a level, and of the app quitting.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

class PanelButtons : public engine::Component {
public:
    static inline engine::Ref<PanelButtons> instance;

    int DiamondCount = 0;
    engine::Ref<engine::Text> DiamondCountText;
    int KeyCount = 0;
    bool OpenButton = true;  // boosters usable
    int StartScore = 0;      // what a mode-2 restart goes back to
    float StarScoreSlidervalue = 0;

    void AddDiamonds(int diamonds);
    void NextSceneButton();
    void ResetSceneButton();
    void Scence1AD_btn();
    void ReturnMain_btn();
    void Exit_btn();

protected:
    void onCreate() override;
    void onDestroy() override;
    void onApplicationQuit() override;

private:
    int boardScore() const;
    void addKey();
    // Mode 1 moves on to the stored next level, or back to the menu once the last level is passed.
    void leaveMode1Level();
};
