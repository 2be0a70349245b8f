// The game HUD: the boosters and their buy panel, the pause panel with the sound switches, and the button
// handlers of its wallet, gift boxes and level exits, which those parts carry out.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "board/BoosterBar.h"
#include "board/GiftBoxes.h"
#include "board/LevelExits.h"
#include "board/Wallet.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListenerList.h"
#include "services/audio/MinScenceMusic_btn.h"

class PanelButtons : public engine::Component {
public:
    static inline engine::Ref<PanelButtons> instance;
    using Booster = board::Booster;
    using enum board::Booster;

    // What the HUD tells the board, which listens from its creation: a booster taken in hand (the hammer or the
    // swap: the next tile tap chooses), the shuffle used, the choice given up on the dimming.
    engine::ListenerList<Booster> boosterTaken;
    engine::ListenerList<> shuffleUsed;
    engine::ListenerList<> choiceCancelled;

    engine::Ease ease = engine::Ease::InExpo;
    engine::Template NormalTips;  // short notice: an image with a text child

    board::Wallet wallet{*this};  // diamonds and keys
    board::BoosterBar boosters{*this, wallet, NormalTips, ease};  // counts, badges, dimming and the buy panel

    // Pause panel and the two sound switches.
    engine::Ref<engine::SceneObject> PausePanelTra;  // its child "Pause" is the animated box
    engine::Ref<ToolUtil::MinScenceMusic_btn> SoundSwitches;

    board::GiftBoxes gifts{*this, wallet, NormalTips};  // gift boxes and the gold box prize
    board::LevelExits exits{*this, wallet};             // the handlers that leave a level

    void AddDiamonds(int diamonds);
    // One use of `booster` is spent.
    void UseBooster(Booster booster);
    void CreatKey(int count);

    void DestroyStarButton(engine::SceneObject& button);
    void ExchangeStarButton(engine::SceneObject& button);
    void AllChangeStar(engine::SceneObject& button);
    void BlackPanelButton();
    void Buy_DestroyStar();
    void Buy_ExchangeStarButton();
    void Buy_AllChangeStar();
    void Exit_BuyPanel();
    void ChangePirchasePropsCount(int count, engine::SceneObject& button);
    void PlayBuyAnim(engine::SceneObject& parent, const std::string& sprite, std::function<void()> action,
                     engine::SceneObject& target);
    // A toast of `text` in the current language, in the `NormalTips` look.
    void CreatePopupWindow(std::string_view text);

    void ShowPausePanel();
    void HidePausePanel();
    void Music_Toggle();
    void Music_Toggle1();

    void GiftPanelTrue();
    void Gift_ExitBtn();
    void Gift_Btn(engine::Image& box);
    void GoldReward();
    void AD_Btn();
    void NoAD_Btn();
    void ClearData();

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
};
