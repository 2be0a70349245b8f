// The cash-out facade every other subsystem calls: the receive flow, the cash-out half of the rewarded-video
// hook, the HUD balance icons and the amount formatting.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "cashout/CashText.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "reward/rules/CanShowResult.h"
#include "services/messaging/Singleton.h"

namespace Voltrel::CashOut {

class CashOutManager;

class CashOutInstance : public Voltrel::Singleton<CashOutInstance> {
public:
    using Action = std::function<void()>;

    // The HUD balance icons: PayPal, Amazon, BTC (targets of flying coins).
    std::array<engine::Ref<engine::SceneObject>, 3> Icons;

    // Starts the receive flow of one reward; `succeCall` runs once the player has collected, `noAdCall` when
    // the flow ends without a collect. `ingore` lets the dialog open while a cash-out form is open.
    void OpenRecvieView(const std::string& currency, const std::string& eventName, Action succeCall = {},
                        Action noAdCall = {}, bool ingore = false);
    // A caller that spends something before its dialog (a key) asks for the offer first, and only while a flow
    // could open: a refused offer (reason set) costs it nothing.
    QivNS::CanShowResult CheckRecvieOffer(const std::string& currency, const std::string& eventName, bool ingore = false);
    // The receive flow on an offer already asked for: the dialog shows that offer without a second query, which
    // a cool-down or a rate rule could refuse.
    void OpenRecvieView(const QivNS::CanShowResult& offer, const std::string& eventName, Action succeCall = {},
                        Action noAdCall = {}, bool ingore = false);
    void RecvieViewFinish(bool isSucce);
    bool IsRecvieView() const { return _isRecvieView; }

    // The cash-out step of the rewarded-video hook: the tier re-checks and the award marquee's count.
    void CurrencyIsUnlocking();

    static std::string ShowCashText(double cash, int decimals, int type) {
        return CashText::ShowCashText(cash, decimals, type);
    }
    static std::string NumFormat(std::string_view num, int = 0, int = 0) { return CashText::NumFormat(num); }
    static double ShowIphoneText(double value) { return value; }

    // The manager's own facade becomes the one every caller reaches, before any scene copy is looked up.
    static void Adopt(CashOutInstance* facade) { instance = facade; }

    // Counts `diamonds` won towards the diamond exchange, through the counter its view installs.
    void AddDamondCount(int diamonds = 1);
    void SetDiamondCounter(Action counter) { _diamondCounter = std::move(counter); }

    CashOutManager* CashOutMrg();
    void SetNextLevel();
    void SetIcon(float y);
    void SetBtnInteractable(bool interactable);
    // While cash-out is on: hides the balance icons, the phone view and the banknote.
    void CloseCashOutView();

private:
    bool canOpen(bool ingore) const;
    void open(const std::string& currency, const std::string& eventName, const QivNS::CanShowResult* offer,
              Action succeCall, Action noAdCall, bool ingore);

    Action _succeCall;
    Action _noAdCall;
    Action _diamondCounter;
    bool _isRecvieView = false;
};

}  // namespace Voltrel::CashOut
