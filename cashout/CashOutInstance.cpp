// The receive flow's entry and end, and what a paid rewarded video advances in the cash-out layer.
#include "cashout/CashOutInstance.h"

#include "cashout/CashOutManager.h"
#include "cashout/MessageArgs.h"
#include "cashout/wallet/NewCurrencyTypeView.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"

namespace Voltrel::CashOut {

// Runs one receive flow at a time between a caller and the cash-out manager. open() keeps the
// caller's callbacks and sends the request; RecvieViewFinish() later runs the one that fits the
// result. The two classes share state through the manager's statics: the form count, the checked
// offer and the number of accepted requests. This relies on the message being handled before
// sendMessage returns. The remaining methods pass a paid video, won diamonds and icon changes on
// to the pages and the HUD.
void CashOutInstance::OpenRecvieView(const std::string& currency, const std::string& eventName, Action succeCall,
                                     Action noAdCall, bool ingore) {
    open(currency, eventName, nullptr, std::move(succeCall), std::move(noAdCall), ingore);
}

void CashOutInstance::OpenRecvieView(const QivNS::CanShowResult& offer, const std::string& eventName, Action succeCall,
                                     Action noAdCall, bool ingore) {
    open(offer.currency, eventName, &offer, std::move(succeCall), std::move(noAdCall), ingore);
}

// Holds the same conditions that open() applies, so an offer is asked for only when a flow could
// start; `ingore` lifts the form check alone.
bool CashOutInstance::canOpen(bool ingore) const {
    return (ingore || CashOutManager::FormCount == 0) && !_isRecvieView && CashOutManager::CashOutBool;
}

QivNS::CanShowResult CashOutInstance::CheckRecvieOffer(const std::string& currency, const std::string& eventName,
                                                        bool ingore) {
    // Asking counts towards the event's pacing, so nothing is asked while no dialog could show the answer.
    if (!canOpen(ingore)) return QivNS::CanShowResult::Fail("the receive flow cannot open now");
    return QivNS::QivApi::ShowCollectWithEvent(currency, eventName);
}

void CashOutInstance::open(const std::string& currency, const std::string& eventName, const QivNS::CanShowResult* offer,
                           Action succeCall, Action noAdCall, bool ingore) {
    // An open form ends the request at once through noAdCall, whereas a flow in progress or
    // cash-out being off drops it with no callback.
    if (!ingore && CashOutManager::FormCount != 0) {
        if (noAdCall) noAdCall();
        return;
    }
    if (_isRecvieView || !CashOutManager::CashOutBool) return;
    // Set before the message goes out, because a manager without a dialog finishes the flow inside
    // sendMessage and clears this flag there.
    _isRecvieView = true;
    _succeCall = std::move(succeCall);
    _noAdCall = std::move(noAdCall);
    // Taken before sending for comparison afterwards: 4 then 5 means the request was accepted, 4
    // then 4 that it was dropped.
    const int accepted = CashOutManager::AcceptedRequests;
    // The dialog takes the offer while the message is dispatched; an offer nobody took must not linger.
    if (offer) CashOutManager::CheckedOffer = *offer;
    sendMessage(CashOutInfo::OpenRecvieView, currency, eventName, false);
    CashOutManager::CheckedOffer.reset();
    // Nobody took the request (no manager, or it has a dialog open already): the flow ends, no callback runs.
    if (CashOutManager::AcceptedRequests == accepted && _isRecvieView) {
        _isRecvieView = false;
        _succeCall = nullptr;
        _noAdCall = nullptr;
    }
}

void CashOutInstance::RecvieViewFinish(bool isSucce) {
    // Callbacks and flag are cleared before either callback runs, so a callback can open the next
    // flow without having its new callbacks wiped here.
    Action succe = std::move(_succeCall);
    Action noAd = std::move(_noAdCall);
    _succeCall = nullptr;
    _noAdCall = nullptr;
    _isRecvieView = false;
    if (isSucce && succe) succe();
    if (!isSucce && noAd) noAd();
}

void CashOutInstance::CurrencyIsUnlocking() {
    if (CashOutManager* manager = CashOutMrg())
        for (const auto& page : manager->_newCurrencyTypeView)
            if (page) {
                // The pages are updated before the two messages below go out; without a manager
                // only the messages are sent.
                page->AddOrderAD();
                page->CurrencyIsUnlocking();
            }
    sendMessage(CashOutInfo::SetPrizeItemList);
    sendMessage(CashOutInfo::CashOutAwardMarqueeAddTarget, 1);
}

void CashOutInstance::AddDamondCount(int diamonds) {
    // Calls the counter once per diamond, so 3 diamonds make three calls; zero, a negative number
    // or no installed counter makes none.
    for (int i = 0; i < diamonds && _diamondCounter; ++i) _diamondCounter();
}

CashOutManager* CashOutInstance::CashOutMrg() { return CashOutManager::instance(); }

void CashOutInstance::SetNextLevel() {
    if (CashOutManager* manager = CashOutMrg()) manager->SetNextLevel();
}

void CashOutInstance::SetIcon(float y) {
    for (const auto& icon : Icons)
        if (icon) engine::moveLocal(*icon, engine::Axis::Y, y, 0.5).boundTo(*icon);
}

void CashOutInstance::CloseCashOutView() {
    CashOutManager* manager = CashOutMrg();
    if (!CashOutManager::CashOutBool || !manager) return;
    for (const auto* panel : {&manager->_cashOutView, &manager->_Iphone12View, &manager->_flyCash})
        if (*panel) (*panel)->setActive(false);
}

void CashOutInstance::SetBtnInteractable(bool interactable) {
    for (const auto& icon : Icons)
        if (icon)
            if (auto* button = icon->component<engine::Button>()) button->setInteractable(interactable);
}

}  // namespace Voltrel::CashOut
