// Message handlers of the cash-out manager; the first manager made keeps its object for the whole run.
#include "cashout/CashOutManager.h"

#include "ads/CAd.h"
#include "ads/RewardedVideoHook.h"
#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInstance.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/ReceiveView.h"
#include "cashout/TimestampNetwork.h"
#include "cashout/redeem/RedeemRequests.h"
#include "cashout/redeem/TimeleftView.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "reward/sdk/QivApi.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "services/ui/Tool.h"

namespace Voltrel::CashOut {

namespace {

// Holds the cash-out switch for the whole run and turns messages into open panels. The first
// manager registers itself, adopts its facade, subscribes and installs the paid-video hook; a
// later copy destroys itself. EnableCashOut() derives the switch from the reward module's status,
// and most panel requests are dropped while it is off. A receive request goes from
// OnOpenRecvieView() to the dialog and returns through OnRecvieViewFinish(), which hands the
// result to CashOutInstance. The state is static, so it outlives the object and has to be reset
// when the manager goes.
std::chrono::sys_days calendarDay(engine::LocalTime time) { return std::chrono::floor<std::chrono::days>(time); }

}  // namespace

void CashOutManager::onCreate() {
    // The flag is static, so a copy from a later scene finds it set and leaves before subscribing;
    // its empty _messages later tells onDestroy() that it never took over.
    if (CashOutManagerBool) {
        engine().destroy(object());
        return;
    }
    CashOutManagerBool = true;
    _instance = this;
    // Comes before the subscriptions and the hook, since both reach the facade through
    // CashOutInstance::Instance().
    CashOutInstance::Adopt(object().component<CashOutInstance>());
    engine().keepAcrossScenes(object());
    listen();
    // Neither lambda captures this manager: they read the static switch and look the facade up at
    // the time of the call.
    Voltrel::Ad::RewardedVideoHook::Install([] { return CashOutBool; },
                                            [] { CashOutInstance::Instance().CurrencyIsUnlocking(); });
    // Reads the manager afresh each time, so it answers false once the manager is gone.
    Voltrel::Ad::CAd::instance().SetRatingPanelQuery(
        [] { return CashOutBool && _instance && _instance->Evaluation_Panel; });
    if (!CashOutBool) EnableCashOut();
}

void CashOutManager::onStart() {
    if (_instance.get() != this) return;
    for (const auto& name : ToolUtil::Tool::GetStringArray(PreferenceKey::CashShowADKeys))
        _log.line("CashShowADKeys:", name);
}

void CashOutManager::onDestroy() {
    // Without this exit, a copy removing itself would uninstall the hook and switch cash-out off
    // under the manager still running.
    if (_messages.empty()) return;
    _messages.clear();
    Voltrel::Ad::RewardedVideoHook::Uninstall();
    // The run is over for this manager: the next engine starts with cash-out off.
    CashOutManagerBool = false;
    // Statics survive the object, so they are put back by hand. AcceptedRequests can keep its
    // value because senders only compare it before and after one message.
    CashOutBool = false;
    CurrencyType.clear();
    CurrencyState.clear();
    FormCount = 0;
    _instance.reset();
}

void CashOutManager::listen() {
    _messages.listen(*this, {
        {CashOutInfo::OpenCashOutView, &CashOutManager::OnOpenCashOutView},
        {CashOutInfo::OpenAmazonView, &CashOutManager::OnOpenAmazonView},
        {CashOutInfo::OpenPaypalView, &CashOutManager::OnOpenPaypalView},
        {CashOutInfo::OpenSignView, &CashOutManager::OnOpenSignView},
        {CashOutInfo::OpenRecvieView, &CashOutManager::OnOpenRecvieView},
        {CashOutInfo::RecvieViewFinish, &CashOutManager::OnRecvieViewFinish},
        {CashOutInfo::ReasureChestsAnim, &CashOutManager::OnReasureChestsAnim},
        {CashOutInfo::CashOutFormCount, &CashOutManager::OnCashOutFormCount},
        {CashOutInfo::OpenAwardRainView, &CashOutManager::OnOpenAwardRainView},
        {CashOutInfo::OpenDiamondView, &CashOutManager::OnOpenDiamondView},
        {CashOutInfo::OpenBTCView, &CashOutManager::OnOpenBTCView},
        {CashOutInfo::OpenAwardMarqueeView, &CashOutManager::OnOpenAwardMarqueeView},
        {CashOutInfo::OpenEvaluation, &CashOutManager::OnOpenEvaluation},
    });
}

void CashOutManager::EnableCashOut() {
    const QivNS::QivStatus status = QivNS::QivApi::GetQivStatus();
    // A module that is not ready counts as off. This is not final: each OpenCashOutView message
    // runs the check again and can switch cash-out on later.
    switch (status) {
        case QivNS::QivStatus::NOT_INIT:
        case QivNS::QivStatus::INITING:
        case QivNS::QivStatus::QIV_CLOSE: CashOutBool = false; break;
        case QivNS::QivStatus::QIV_OPEN: CashOutBool = true; break;
    }
    _log.line("qiv status:", static_cast<int>(status), " CashOutBool:", CashOutBool);
    // The phone view and _onlineOften change together with _cashOutView, and only when its active
    // state differs from the switch.
    if (_cashOutView && _cashOutView->activeSelf() != CashOutBool) {
        _cashOutView->setActive(CashOutBool);
        if (_Iphone12View) _Iphone12View->setActive(CashOutBool);
        if (_onlineOften) _onlineOften->setActive(CashOutBool);
    }
    // The banknote pays through the receive flow, so it drifts only while cash-out is on.
    if (_flyCash) _flyCash->setActive(CashOutBool);
    // The network clock may have been asked before the module could answer.
    if (CashOutBool) CashOutGame::TimestampNetwork::instance().reqTime();
    // The tiers follow what the server decided on their requests, also decisions learnt before this scene.
    if (CashOutBool) RedeemRequests::Instance().ReconcileAll();
    // Sent after the panels, the clock request and the tiers have been dealt with, so listeners
    // hear of the change last.
    sendMessage(CashOutInfo::IsCashOutBool, CashOutBool);
    if (TimeleftView* waiting = timeleft()) waiting->SaveStamp(*this);
}

TimeleftView* CashOutManager::timeleft() const { return _timeleftView ? _timeleftView->component<TimeleftView>() : nullptr; }

void CashOutManager::show(const engine::Ref<engine::SceneObject>& panel) const {
    // A request made while cash-out is off is dropped, not queued; the sender has to ask again
    // once it is on.
    if (CashOutBool && panel) panel->setActive(true);
}

// Opening the cash-out view means checking the status again, so the panels appear only if the
// module reports itself open.
void CashOutManager::OnOpenCashOutView(const MessageEntity*) { EnableCashOut(); }
void CashOutManager::OnOpenAmazonView(const MessageEntity*) { show(_amazonView); }
void CashOutManager::OnOpenSignView(const MessageEntity*) { show(_signView); }
void CashOutManager::OnOpenAwardRainView(const MessageEntity*) { show(_awardRainView); }
void CashOutManager::OnOpenDiamondView(const MessageEntity*) { show(_diamondView); }
void CashOutManager::OnOpenBTCView(const MessageEntity*) { show(_btcView); }
void CashOutManager::OnOpenAwardMarqueeView(const MessageEntity*) { show(_awardMarquee); }
void CashOutManager::OnOpenEvaluation(const MessageEntity*) { show(Evaluation_Panel); }
void CashOutManager::OnReasureChestsAnim(const MessageEntity*) {
    if (_cash) _cash->setActive(true);
}

void CashOutManager::OnOpenPaypalView(const MessageEntity*) {
    if (!CashOutBool) return;
    auto& prefs = engine().prefs();
    // A nonzero preference leads straight to the PayPal page. Otherwise the waiting page shows,
    // unless its wait reports enabled or time and both the e-mail and account keys are stored.
    // Example: preference 0, GetIsTime() true and both keys present stores 1 and opens
    // _paypalView; with the account key missing, _timeleftView opens and the preference stays 0.
    bool direct = prefs.getInt(std::string(PreferenceKey::CashOutPaypalView)) != 0;
    if (!direct)
        if (TimeleftView* waiting = timeleft();
            waiting && (waiting->GetIsEnable() || waiting->GetIsTime()) && prefs.hasKey(PreferenceKey::EMail("PayPal")) &&
            prefs.hasKey(PreferenceKey::Account("PayPal"))) {
            prefs.setInt(std::string(PreferenceKey::CashOutPaypalView), 1);
            direct = true;
        }
    show(direct ? _paypalView : _timeleftView);
    if (NewGuide) NewGuide->setActive(false);
    if (Mask) Mask->setActive(false);
}

void CashOutManager::OnOpenRecvieView(const MessageEntity* entity) {
    if (!CashOutBool) return;
    _isNextLevel = messageArg(entity, 2, false);
    if (_isRecvieView) return;
    // Has to be set before the dialog opens or the fallback message is sent, because
    // OnRecvieViewFinish() ignores a finish while no flow is marked.
    _isRecvieView = true;
    // This step is what tells the waiting CashOutInstance::open() that its request was taken.
    ++AcceptedRequests;
    CurrencyType = messageArg(entity, 0, std::string());
    CurrencyState = messageArg(entity, 1, std::string());
    if (_RecvieView) _RecvieView->Open();
    else sendMessage(CashOutInfo::RecvieViewFinish, false);  // no dialog in this layout: the flow ends unpaid
}

void CashOutManager::OnRecvieViewFinish(const MessageEntity* entity) {
    // Handled even if cash-out went off meanwhile, so a flow never stays in progress.
    if (!_isRecvieView) return;
    // Cleared before the facade runs the caller's callback, so that callback can request another
    // flow and be accepted.
    _isRecvieView = false;
    CashOutInstance::Instance().RecvieViewFinish(messageArg(entity, 0, false));
    engine::PreferenceStore& prefs = engine().prefs();
    const std::string guideKey(PreferenceKey::CashOutNewGuide);
    // The guide depends on the currency and the stored flag, not on whether the reward was
    // collected; writing 1 keeps it from showing again.
    if (prefs.getInt(guideKey) == 0 && CurrencyType == CashOutCurrency::Currency_PayPal) {
        prefs.setInt(guideKey, 1);
        if (NewGuide) NewGuide->setActive(true);
        if (Mask) Mask->setActive(true);
    }
}

void CashOutManager::OnCashOutFormCount(const MessageEntity* entity) {
    const bool opened = messageArg(entity, 0, false);
    // Openings and closings must be reported in pairs. After two openings and one closing the
    // count is 1, and a receive flow without `ingore` is still refused. A message without an
    // argument counts as a closing.
    FormCount += opened ? 1 : -1;
    sendMessage(CashOutInfo::IsCashOutFormCount, opened);
}

std::int64_t CashOutManager::getTimestampNetwork() const {
    return CashOutGame::TimestampNetwork::instance().getTimestampNetwork();
}

engine::LocalTime CashOutManager::getDataTimeNetwork() const {
    return CashOutGame::TimestampNetwork::instance().getDataTimeNetwork();
}

void CashOutManager::OpenSignView() {
    const engine::LocalTime now = getDataTimeNetwork();
    engine::PreferenceStore& prefs = engine().prefs();
    const std::string key(PreferenceKey::CashOutSignViewDay);
    // Compares calendar days, not elapsed hours: shown at 23:50, the panel may open again at
    // 00:10. A stored day later than today also holds it back, while text that cannot be parsed is
    // treated as no earlier showing and overwritten.
    if (prefs.hasKey(key))
        if (auto last = engine::parseDateTime(prefs.getString(key)); last && calendarDay(*last) >= calendarDay(now))
            return;
    prefs.setString(key, engine::formatDateTime(now));
    if (_signView) _signView->setActive(true);
}

}  // namespace Voltrel::CashOut
