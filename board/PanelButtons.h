// The game HUD: diamond wallet and keys, the boosters and their buy panel, the pause panel with the sound
// switches, the gift boxes with the gold box prize, and the handlers of the buttons that leave a level.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListenerList.h"
#include "engine/ui/Text.h"
#include "services/audio/MinScenceMusic_btn.h"

class PanelButtons : public engine::Component {
public:
    static inline engine::Ref<PanelButtons> instance;
    static constexpr int kMostKeys = 3;
    enum Booster : size_t { Hammer = 0, Swap = 1, Shuffle = 2 };

    // What the HUD tells the board, which listens from its creation: a booster taken in hand (the hammer or the
    // swap: the next tile tap chooses), the shuffle used, the choice given up on the dimming.
    engine::ListenerList<Booster> boosterTaken;
    engine::ListenerList<> shuffleUsed;
    engine::ListenerList<> choiceCancelled;
    // The board's running score and score bar, which the level exits store; absent without a board.
    std::function<int()> scoreSource;
    std::function<std::optional<float>()> barSource;

    bool OpenButton = true;  // boosters usable
    int StartScore = 0;      // what a mode-2 restart goes back to
    float StarScoreSlidervalue = 0;
    engine::Ease ease = engine::Ease::InExpo;

    // Wallet and keys.
    int DiamondCount = 0;
    engine::Ref<engine::Text> DiamondCountText;
    int KeyCount = 0;
    engine::Ref<engine::SceneObject> KeyGroup;
    engine::Template Keys;
    engine::Vec3 KeyStep;  // from one key icon to the next
    std::array<engine::Ref<engine::SceneObject>, kMostKeys> KeysObj;

    // Boosters: hammer, swap, shuffle. Each count is stored under its button's object name.
    int DestroyStarButtonCount = 0, ExchangeStarButtonCount = 0, AllChangeStarCount = 0;
    int PurchasePropsMoney = 170, PurchaseExchangeMoney = 220, PurchaseAllChangeMoney = 290;
    std::array<engine::Ref<engine::SceneObject>, 3> Btn_Group;  // each has a child "Count"
    std::array<std::string, 10> BuyPropCounts;                  // count badge sprites, by count
    engine::Ref<engine::SceneObject> BlackPanel;                // dims the HUD while a tile is chosen
    engine::Ref<engine::SceneObject> BuyPanel;                  // its child "Pause" is the animated box
    engine::Template NormalTips;                                // short notice: an image with a text child

    // Pause panel and the two sound switches.
    engine::Ref<engine::SceneObject> PausePanelTra;  // its child "Pause" is the animated box
    engine::Ref<ToolUtil::MinScenceMusic_btn> SoundSwitches;

    // Gift boxes and the gold box prize.
    engine::Ref<engine::SceneObject> GitPanel;  // its child "Pause" is the animated box
    std::array<std::string, 2> GiftSprite;      // closed, opened
    engine::Ref<engine::SceneObject> ADPanel, GamObj;
    int AddMoneyCount = 0;
    engine::Ref<engine::SceneObject> GiftMoneyFather, DiamondImage;
    std::string MoneySprite;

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
    void loadBoosters();
    void loadWallet();
    int& countOf(Booster booster);
    int priceOf(Booster booster) const;
    // The stored count and the badge of `booster` follow `count`.
    void setCount(Booster booster, int count);
    // False when the press does nothing; opens the buy panel when there is nothing left to use.
    bool readyToUse(Booster booster);
    void buy(Booster booster);
    void closeBuyPanel();
    void showWallet();
    void closeGiftPanel();
    void closePrizePanel();
    void flyDiamonds(int diamonds);
    int boardScore() const;
    void addKey();
    // Mode 1 moves on to the stored next level, or back to the menu once the last level is passed.
    void leaveMode1Level();
    // Requests the scene load that leaves this level; the level-changing buttons act no more until it happens.
    void leave(int scene);
    void countLevelPassed();

    bool _leaving = false;
};
