// The run-long cash-out manager: whether cash-out is on, which panel opens on which message, the receive
// request in progress and the count of open cash-out forms.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "reward/rules/CanShowResult.h"
#include "services/messaging/MessageEntity.h"
#include "services/messaging/Subscriptions.h"

namespace Voltrel::CashOut {

class NewCurrencyTypeView;
class ReceiveView;
class TimeleftView;

class CashOutManager : public engine::Component {
public:
    static inline bool CashOutBool = false;
    static inline bool CashOutManagerBool = false;
    static inline std::string CurrencyType;
    static inline std::string CurrencyState;
    // The offer of the flow in progress when its caller already asked for it (CashOutInstance), else none.
    static inline std::optional<QivNS::CanShowResult> CheckedOffer;
    static inline int FormCount = 0;
    // Counts accepted "OpenRecvieView" requests, so a sender can tell that its request was dropped.
    static inline int AcceptedRequests = 0;

    static CashOutManager* instance() { return _instance.get(); }

    // Panels set in the scene; an unset one is simply not shown.
    engine::Ref<engine::SceneObject> _cashOutView, _amazonView, _paypalView, _awardRainView, _Iphone12View,
        _signView, _onlineOften, _flyCash, _btcView, _timeleftView, _diamondView, _awardMarquee, _cash;
    engine::Ref<ReceiveView> _RecvieView;
    // The currency pages' tier lists, which the paid-video hook reaches directly.
    std::vector<engine::Ref<NewCurrencyTypeView>> _newCurrencyTypeView;
    engine::Ref<engine::SceneObject> Evaluation_Panel, NewGuide, Mask;

    bool _isNextLevel = false;
    bool _isRecvieView = false;

    std::int64_t getTimestampNetwork() const;
    engine::LocalTime getDataTimeNetwork() const;
    static constexpr int kTemporaryADCount = 30;  // videos of the all-balance tier's first phase
    int GetTemporaryADCount() const { return kTemporaryADCount; }
    // The sign-in panel, at most once per calendar day of the network clock.
    void OpenSignView();
    void SetNextLevel() { _isNextLevel = true; }

protected:
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

private:
    void EnableCashOut();
    void OnOpenCashOutView(const MessageEntity*);
    void OnOpenAmazonView(const MessageEntity*);
    void OnOpenPaypalView(const MessageEntity*);
    void OnOpenSignView(const MessageEntity*);
    void OnOpenRecvieView(const MessageEntity*);
    void OnRecvieViewFinish(const MessageEntity*);
    void OnReasureChestsAnim(const MessageEntity*);
    void OnCashOutFormCount(const MessageEntity*);
    void OnOpenAwardRainView(const MessageEntity*);
    void OnOpenDiamondView(const MessageEntity*);
    void OnOpenBTCView(const MessageEntity*);
    void OnOpenAwardMarqueeView(const MessageEntity*);
    void OnOpenEvaluation(const MessageEntity*);
    void listen();
    void show(const engine::Ref<engine::SceneObject>& panel) const;
    TimeleftView* timeleft() const;

    static inline engine::Ref<CashOutManager> _instance;
    Voltrel::Subscriptions _messages;  // empty in a later scene's copy, which removes itself
    engine::Logger _log{"<Voltrel>  CashOutManager"};
};

}  // namespace Voltrel::CashOut
