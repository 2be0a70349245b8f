// The reward receive dialog: asks the reward module what a reward is worth, lets the player collect it directly
// or after a rewarded video (possibly doubled), optionally with a bonus card, and credits it once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "reward/rules/CanShowResult.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Voltrel::CashOut {

class ReceiveView : public engine::Component {
public:
    std::array<engine::Ref<engine::SceneObject>, 3> MovePos;  // coin targets by card: PayPal, Amazon, BTC
    std::array<std::string, 3> Coin;
    std::vector<std::string> Ribbons;
    // Direct collect: 0, 1, 4; with a video: 2, 3, 5 (one of each on every card).
    std::array<engine::Ref<engine::Button>, 6> _redeemBtn;
    std::array<engine::Ref<engine::Text>, 3> _money;  // first child: the double badge
    std::array<engine::Ref<engine::Button>, 3> _colseBtn;
    engine::Ref<engine::SceneObject> _payPalReceive, _AmazonReceive, _btcReceive;
    engine::Ref<engine::Text> _usdText, _amazonText, _btcText;
    engine::Ref<engine::SceneObject> _light;
    std::vector<engine::Ref<engine::Button>> _allBtn;
    engine::Ref<engine::SceneObject> _allUI;
    std::array<engine::Ref<engine::Button>, 2> _allRedeemBtn;  // 0 direct, 1 with a video
    std::array<engine::Ref<engine::Text>, 2> _allPPText;       // 0 PayPal bonus, 1 Amazon bonus

    // Shows the dialog for CashOutManager's CurrencyType / CurrencyState.
    void Open();
    // Collects the main offer directly.
    void OnClickRedeem(bool isEnable);

    void OnRedeemBtn();
    void OnCloseBtn();
    void OnAllBtn();
    void OnAllRedeemBtn(size_t index);

    bool isOffering() const { return _phase == Phase::Offering; }
    const QivNS::CanShowResult& offer() const { return _canShowResult; }
    int multiple() const { return _multiple; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    enum class Phase { Idle, Offering, Collecting, Closing };

    void wire();
    void Finish(bool collected);
    std::array<engine::Ref<engine::SceneObject>, 3> cards() const;
    void hideCards();
    void showCard();
    void showAmount();
    void ShowRedeemBtn(bool withVideo);
    void refreshBalances();
    void collectMain();
    void flyCoins(int index, std::function<void()> arrived);
    // Promises the main offer and flies its coins; creditMain pays it when they land.
    void flyMain();
    void creditMain();
    void payPromises();
    void showBonus();
    void ShowAllRedeemBtn(bool withVideo);
    void takeBonus();
    void tipAndEnd(const char* tip);
    void wobble();
    void loadCoins(const MessageEntity* = nullptr);
    // Runs `action` only if the same showing is still on.
    std::function<void()> whileShowing(std::function<void()> action);

    QivNS::CanShowResult _canShowResult;
    QivNS::CanShowResult _allPPcanShowResult;
    Phase _phase = Phase::Idle;
    int _showing = 0;
    bool _adBool = false;
    bool _allAdBool = false;
    int _multiple = 1;
    // The bonus card's own doubling, so it never changes the main offer's.
    int _allMultiple = 1;
    int _index = 0;
    bool _isEnable = false;
    std::int64_t _mainPromise = 0;
    std::int64_t _bonusPromise = 0;
    engine::Logger _log{"<Voltrel>  RecvieView"};
    Subscriptions _messages;
};

}  // namespace Voltrel::CashOut
