// The phone-prize panel: the wheel, a seven-day phone sign-in, five level tasks, the piece balance against the
// prize, the order and its delivery count-down, all paying pieces through the claim pop-up.
#pragma once

#include <array>
#include <chrono>

#include "engine/core/DeviceClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Voltrel::Engagement {

class PieceClaim;
class PrizeWheel;

class Iphone12Panel : public engine::Component {
public:
    static constexpr float kBarWidth = 730;
    static constexpr float kBarHeight = 62;
    static constexpr int kSignDays = 7;
    static constexpr int kTasks = 5;

    static Iphone12Panel* Instance() { return _instance.get(); }

    engine::Ref<engine::SceneObject> _cashOutView;
    engine::Ref<PrizeWheel> _wheel;
    engine::Ref<PieceClaim> _claim;
    engine::Ref<engine::Button> backBtn;

    engine::Ref<engine::Text> _fillText, _puzzleAmountText;
    engine::Ref<engine::SceneObject> _fillImg;
    engine::Ref<engine::Button> _acquireBtn;
    engine::Ref<engine::SceneObject> _orderDeliveryTime;
    engine::Ref<engine::Text> _adText, _targetADText, _orderText;
    engine::Ref<engine::SceneObject> _orderTask;
    engine::Ref<engine::Button> _signBtn;
    engine::Ref<engine::Text> _getText;
    std::array<engine::Ref<engine::SceneObject>, kSignDays> iphoneSignItems;
    std::array<engine::Ref<engine::SceneObject>, kTasks> iphoneTasks;
    std::array<engine::Ref<engine::Button>, kTasks> iphoneTasksBtns;
    std::array<float, kTasks> taske{7, 9, 12, 15, 20};
    // The level reached, read by the tasks: the highest level of either mode, taken each time the panel shows.
    static inline int TestLevel = 0;

    // Whether the prize can be shown at all: the reward module has an "iPhone12" prize item with a video target.
    static bool PrizeAvailable();

    void InitIphoneSign();
    void ClickGetBtn();
    void InitIPhoneTaske();
    void IPhoneTaskeOnClick(int index);
    void UpdatePuzzleAmount();
    void ClickAcquireBtn();
    // The order was submitted through the redeem form: the delivery stage starts.
    void StartOrderDelivery();
    // The order was refunded: the delivery box goes and the claim button follows the pieces again.
    void StopOrderDelivery();
    void GetIphone12PrizeItem();
    void SetOrderDeliveryShowAD();
    // Counts one video watched since the order and delivers the prize once the target is reached, whether or
    // not the panel was ever shown.
    static void AddOrderDeliveryShowAD(engine::Engine& game);
    void SetCashOutViewActive(bool shown);

    float TargetAD() const { return _targetAD; }
    bool OrderTimeRunning() const { return _isOrderTime; }

protected:
    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate(double dt) override;
    void onDestroy() override;

private:
    void SignTime();
    void OrderDeliveryTime();
    void OrderDelivery();
    void ClaimSignDay(int index);
    static void SetWidth(engine::SceneObject& bar, float width);
    // Stores the delivery and tells the player, when the videos since the order reach the target.
    static bool DeliverIfDue(engine::Engine& game);

    float _targetAD = 0;
    bool _isOrderTime = false;
    engine::LocalTime _orderLastTime{};
    int _signIndex = 0;
    bool _isShowTimer = false;
    engine::LocalTime _lastTime{};

    static inline engine::Ref<Iphone12Panel> _instance;
};

}  // namespace Voltrel::Engagement
