// One treasure chest: shows what it offers, and pays it after a rewarded video once the coins have flown in.
#pragma once

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "reward/rules/CanShowResult.h"

namespace Voltrel::Engagement {

enum class CurrencyType : int { USD = 0, Amazon = 1 };
enum class CurrencyState : int { BoxPP1 = 0, BoxPP2 = 1, BoxAM1 = 2, BoxAM2 = 3 };

class ReasureChest : public engine::Component {
public:
    std::array<engine::Ref<engine::SceneObject>, 2> MovePos;  // coin targets: PayPal, Amazon
    std::array<std::string, 2> Coin;                          // coin sprites: PayPal, Amazon
    CurrencyType _type = CurrencyType::USD;
    std::string _currencyType;
    CurrencyState _state = CurrencyState::BoxPP1;
    std::string _currencyState;
    QivNS::CanShowResult _canShowResult;
    engine::Ref<engine::Text> _moneyText;
    engine::Ref<engine::Button> _reasureChestBtn;
    engine::Vec3 _selfPos{};
    engine::Ref<engine::SceneObject> _reasureChestImg;  // the closed-chest cover

    // The reward event each chest is paid under, one per chest, so no chest's pacing holds back another's and
    // none shares the gift boxes' "BoxPP" / "BoxAM".
    static std::string EventOf(CurrencyState state);

    // Face down (cover shown, amount hidden) or face up.
    void ShowCover(bool covered);
    bool offered() const { return _canShowResult.canShow; }
    bool paid() const { return _paid; }

protected:
    void onCreate() override;
    void onStart() override;
    void onEnable() override;

private:
    void OnClick();
    void VideoCompleted();
    void showClose();

    bool _asking = false;  // a video is on its way for this chest
    bool _paid = false;    // picked in this showing
};

}  // namespace Voltrel::Engagement
