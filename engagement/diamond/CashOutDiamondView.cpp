// The offers' windows, stages and counts on the network clock, and their redeem.
#include "engagement/diamond/CashOutDiamondView.h"

#include <string>

#include "cashout/CashOutInstance.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/CurrencyCashView.h"
#include "cashout/redeem/RedeemRequests.h"
#include "cashout/redeem/RedeemTexts.h"
#include "cashout/TimestampNetwork.h"
#include "engagement/common/EngagementKeys.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "reward/sdk/QivApi.h"
#include "services/localization/LanguageMgr.h"
#include "services/ui/TipsView.h"

namespace Voltrel::Engagement {

using CashOut::CashOutInstance;
using CashOut::PreferenceKey;
using CashOut::RedeemRequests;
namespace RedeemTexts = CashOut::RedeemTexts;

namespace {

// Runs two timed diamond offers whose stage, count and window end live in the preference store, so
// progress outlasts the panel. Init hooks up the counter, the buttons and the request decisions,
// then restores or restarts each window; after that a one-second tick shows the time left and
// restarts an expired window. Counted diamonds carry an offer from its first target to
// kSecondTarget and then to Redeemable. Redeem opens the account form, whose Save comes back
// through SendRedeem, and the decision arrives in onRequest, which closes the offer or opens it
// again.
constexpr const char* kFirstTargetCondition = "show_ad_number";

void show(const engine::Ref<engine::Text>& text, bool shown) {
    if (text) text->object().setActive(shown);
}

}  // namespace

engine::LocalTime CashOutDiamondView::now() const {
    return CashOutGame::TimestampNetwork::instance().getDataTimeNetwork();
}

// Read from the store on each call and not cached, so a stage written or deleted by one method is
// what the next one sees.
int CashOutDiamondView::stage(int offer) const { return engine().prefs().getInt(EngagementKeys::DiamondState(offer)); }
int CashOutDiamondView::count(int offer) const { return engine().prefs().getInt(EngagementKeys::DiamondCount(offer)); }

void CashOutDiamondView::bar(int offer, float to) {
    if (const auto& image = _progress[static_cast<size_t>(offer)])
        engine::fillTo(*image, to, 0.5).boundTo(image->object());
}

// Rebuilds targets and row visuals for both offers from their stored stages. RefreshTime and a
// refund call it after changing the stage, because the stage picks the branch here.
void CashOutDiamondView::GetPrizeItemList() {
    _prizeItemList = QivNS::QivApi::GetAllItems(_currencyType).value_or(std::vector<QivNS::QivItem>{});
    _targetDiamondCount = {0, 0};
    for (int i = 0; i < _allCount; ++i) {
        const size_t at = static_cast<size_t>(i);
        switch (stage(i)) {
            case FirstTarget:
                // Offer i is paired with item i of the reward list; with a shorter list the target
                // stays at the 0 set above.
                if (at < _prizeItemList.size())
                    for (const auto& condition : _prizeItemList[at].conditions)
                        if (condition.name == kFirstTargetCondition) _targetDiamondCount[at] = condition.value;
                break;
            case SecondTarget:
                _targetDiamondCount[at] = kSecondTarget;
                // The bar marks the stage, not the count: 0.3 while on the first target, 0.6 on
                // the second, 1 once the goal is reached.
                bar(i, 0.6f);
                show(_timeText[at], false);
                show(_timeText2[at], true);
                break;
            default:
                bar(i, 1);
                show(_timeText[at], false);
                show(_timeText2[at], false);
                // A Redeemable offer passes through this branch too but keeps its button; the
                // disabling is for offers already closed.
                if (stage(i) >= Redeemed && _redeemBtn[at]) _redeemBtn[at]->setInteractable(false);
                break;
        }
    }
}

// Starts a fresh window and drops all progress of the old one. Offers at Redeemable or Redeemed
// are left alone, so a won prize does not expire with its window.
void CashOutDiamondView::RefreshTime(int offer) {
    if (stage(offer) > SecondTarget) return;
    const size_t at = static_cast<size_t>(offer);
    engine::PreferenceStore& prefs = engine().prefs();
    _orderLastTime[at] = now() + std::chrono::days(_targetDiamondTime[at]);
    prefs.setString(EngagementKeys::DiamondViewTime(offer), engine::formatDateTime(_orderLastTime[at]));
    // Both keys must go before GetPrizeItemList runs, which would otherwise load the target and
    // the labels of the old stage.
    prefs.deleteKey(EngagementKeys::DiamondCount(offer));
    prefs.deleteKey(EngagementKeys::DiamondState(offer));
    show(_timeText[at], true);
    show(_timeText2[at], false);
    if (const auto& image = _progress[at]) {
        image->setFillAmount(0);
        bar(offer, 0.3f);
    }
    GetPrizeItemList();
    RefreshText();
}

void CashOutDiamondView::Init() {
    if (_isInit) return;
    _isInit = true;
    CashOutInstance::Instance().SetDiamondCounter([self = engine::Ref<CashOutDiamondView>(this)] {
        if (self) self->AddDamondCount();
    });
    for (size_t i = 0; i < _redeemBtn.size(); ++i)
        if (_redeemBtn[i])
            _redeemBtn[i]->clicked().add([self = engine::Ref<CashOutDiamondView>(this), i] {
                if (self) self->Redeem(static_cast<int>(i));
            });
    // Fills the targets before the counter or a decision needs them.
    GetPrizeItemList();
    // Decisions on the offers' requests, also those learnt before this panel existed.
    RedeemRequests::Instance().Handle(kTag, _following, [self = engine::Ref<CashOutDiamondView>(this)](const auto& request) {
        if (self) self->onRequest(request);
    });
    const engine::LocalTime current = now();
    for (int i = 0; i < _allCount; ++i) {
        const std::string stored = engine().prefs().getString(EngagementKeys::DiamondViewTime(i));
        const auto end = engine::parseDateTime(stored);
        if (!stored.empty() && !end) _log.line("unreadable window end of offer ", i, ": ", stored);
        // An end equal to the current time still counts as open, matching the strict comparison in
        // Tick. A missing, unreadable or past end starts a new window: an end of 10:00 read at
        // 10:01 gives the 1-day offer until 10:01 the next day.
        if (end && *end >= current) _orderLastTime[static_cast<size_t>(i)] = *end;
        else RefreshTime(i);
    }
    RefreshText();
    invokeRepeating(1, 1, [this] { Tick(); });
}

void CashOutDiamondView::onDestroy() {
    // Without Init this panel registered no counter, so clearing it here could remove one that
    // belongs to another panel.
    if (_isInit) CashOutInstance::Instance().SetDiamondCounter({});
}

void CashOutDiamondView::Tick() {
    const engine::LocalTime current = now();
    for (int i = 0; i < _allCount; ++i) {
        const int at = stage(i);
        if (at > SecondTarget) continue;
        const size_t offer = static_cast<size_t>(i);
        if (_orderLastTime[offer] < current) {
            RefreshTime(i);
            continue;
        }
        _orderTime[offer] = std::chrono::duration_cast<std::chrono::seconds>(_orderLastTime[offer] - current);
        const auto left = _orderTime[offer].count();
        // Hours are not split into days: 3725 seconds reads 1h2m5s, and a full 7-day window reads
        // 168h0m0s.
        const std::string text = ToolUtil::LanguageMgr::GetValueToKey("Order Delivery Time:") + " " +
                                 std::to_string(left / 3600) + "h" + std::to_string(left / 60 % 60) + "m" +
                                 std::to_string(left % 60) + "s";
        if (const auto& shown = at == FirstTarget ? _timeText[offer] : _timeText2[offer]) shown->setText(text);
    }
}

// Adds one diamond to each offer still collecting and moves it on when its target is met. The
// count is kept between stages: with a first target of 50, the second needs 150 more diamonds to
// reach 200, not another 200.
void CashOutDiamondView::AddDamondCount() {
    if (!_isInit) return;
    engine::PreferenceStore& prefs = engine().prefs();
    for (int i = 0; i < _allCount; ++i) {
        const int at = stage(i);
        if (at > SecondTarget) continue;
        const size_t offer = static_cast<size_t>(i);
        const int counted = count(i) + 1;
        prefs.setInt(EngagementKeys::DiamondCount(i), counted);
        if (counted < _targetDiamondCount[offer]) continue;
        if (at == SecondTarget) {
            prefs.setInt(EngagementKeys::DiamondState(i), Redeemable);
            // The prize is won: the reward module holds it, so the redeem request has a balance to take it from.
            if (offer < _prizeItemList.size())
                QivNS::QivApi::AddCashWithType(QivNS::CoinRuleType::Fixed, _currencyType, _prizeItemList[offer].value);
            bar(i, 1);
            show(_timeText2[offer], false);
        } else {
            prefs.setInt(EngagementKeys::DiamondState(i), SecondTarget);
            // The in-memory target has to change along with the stored stage, since the next
            // diamond and RefreshText both compare against it.
            _targetDiamondCount[offer] = kSecondTarget;
            bar(i, 0.6f);
            show(_timeText[offer], false);
            show(_timeText2[offer], true);
        }
    }
    RefreshText();
}

void CashOutDiamondView::RefreshText() {
    for (int i = 0; i < _allCount; ++i)
        if (const auto& text = _targetText[static_cast<size_t>(i)])
            text->setText(std::to_string(count(i)) + "/" + std::to_string(_targetDiamondCount[static_cast<size_t>(i)]));
}

void CashOutDiamondView::Redeem(int offer) {
    if (stage(offer) != Redeemable) {
        ToolUtil::TipsView::OpenTipsView("Have not reach the goal yet.");
        return;
    }
    // SendOwnRedeem takes no argument, so the chosen offer is remembered here for SendRedeem to
    // pick up when the form is saved.
    _succeedIndex = offer;
    if (!_currencyCashView) return;
    _currencyCashView->GetPrizeItem(_currencyType, offer);
    _currencyCashView->SendOwnRedeem = [self = engine::Ref<CashOutDiamondView>(this)] {
        if (self) self->SendRedeem();
    };
    _currencyCashView->object().setActive(true);
}

// False when no request is stored or the stored id is unknown to the reward module, so neither
// case blocks a new attempt.
bool CashOutDiamondView::waiting(int offer) const {
    const engine::PreferenceStore& prefs = engine().prefs();
    if (!prefs.hasKey(EngagementKeys::DiamondRequest(offer))) return false;
    const auto request = QivNS::QivApi::GetRedeemRequest(prefs.getString(EngagementKeys::DiamondRequest(offer)));
    return request && request->unanswered();
}

void CashOutDiamondView::SendRedeem() {
    // The conditional yields a temporary optional that the reference keeps alive, so the item sent
    // does not change if the form's own one does; without a form it is empty and nothing is sent.
    const auto& item = _currencyCashView ? _currencyCashView->_prizeItem : std::nullopt;
    const int offer = _succeedIndex;
    // Checked again at sending time, because the stage or the request may have changed since the
    // form was opened.
    if (!item || waiting(offer) || stage(offer) != Redeemable) return;
    engine::PreferenceStore& prefs = engine().prefs();
    const engine::Ref<CashOutDiamondView> self(this);
    // The success callback stays empty because acceptance is handled in onRequest, which also
    // receives decisions on requests sent by an earlier panel. The error callback just picks the
    // tip: a request still unanswered is reported as waiting, not as failed.
    const std::string id = QivNS::QivApi::SendReviewByItem(
        prefs.getString(PreferenceKey::EMail(_currencyType)), prefs.getString(PreferenceKey::Account(_currencyType)), *item,
        {},
        [self, offer](long code, const std::string& message) {
            if (!self) return;
            self->_log.line("redeem of offer ", offer, " answered, code ", code, ": ", message);
            ToolUtil::TipsView::OpenTipsView(self->waiting(offer) ? RedeemTexts::kRequestWaiting
                                                                  : "Redeem failed, please try again later.");
        },
        {std::string(kTag) + " " + std::to_string(offer), std::nullopt});
    if (id.empty()) return;
    // Storing the id is what links later decisions to this offer, and what lets waiting() hold
    // back a second request.
    prefs.setString(EngagementKeys::DiamondRequest(offer), id);
    if (const auto& button = _redeemBtn[static_cast<size_t>(offer)]) button->setInteractable(false);
}

void CashOutDiamondView::onRequest(const QivNS::QivRedeemRequest& request) {
    // The tag is the one SendRedeem builds, such as "diamond 1" for the second offer; any other
    // tag maps to offer 0.
    const int offer = request.tag == std::string(kTag) + " 1" ? 1 : 0;
    engine::PreferenceStore& prefs = engine().prefs();
    // A decision on a request this offer no longer holds is ignored. Refusal and refund delete the
    // key, so a repeat of either stops here; acceptance keeps it, so a later refund still matches.
    if (prefs.getString(EngagementKeys::DiamondRequest(offer)) != request.requestId) return;
    const auto& button = _redeemBtn[static_cast<size_t>(offer)];
    switch (request.state) {
        case QivNS::QivRedeemRequest::State::sending:
        case QivNS::QivRedeemRequest::State::waiting: return;
        case QivNS::QivRedeemRequest::State::accepted:
            // Decisions can be delivered more than once, and a closed offer needs no second
            // closing.
            if (stage(offer) == Redeemed) return;
            _log.line("redeem of offer ", offer, " accepted, review ", request.reviewId);
            CloseOffer(offer);
            return;
        case QivNS::QivRedeemRequest::State::refused:
            prefs.deleteKey(EngagementKeys::DiamondRequest(offer));
            // Sending did not touch the stage, so a refused offer is still Redeemable and just
            // needs its button back.
            if (button && stage(offer) == Redeemable) button->setInteractable(true);
            return;
        case QivNS::QivRedeemRequest::State::refunded:
            _log.line("redeem of offer ", offer, " declined by the server; redeemable again");
            prefs.deleteKey(EngagementKeys::DiamondRequest(offer));
            // The offer may already be Redeemed, so the stage is put back before GetPrizeItemList,
            // which would disable the button again for a closed offer.
            prefs.setInt(EngagementKeys::DiamondState(offer), Redeemable);
            if (button) button->setInteractable(true);
            GetPrizeItemList();
            RedeemTexts::Tip(RedeemTexts::kDeclined);
            return;
    }
}

// Redeemed lies past SecondTarget, so the tick, the counter and RefreshTime all skip the offer
// from here on and no new window opens for it.
void CashOutDiamondView::CloseOffer(int offer) {
    // Closed for good only now that the reward server took the request.
    engine().prefs().setInt(EngagementKeys::DiamondState(offer), Redeemed);
    if (const auto& button = _redeemBtn[static_cast<size_t>(offer)]) button->setInteractable(false);
}

}  // namespace Voltrel::Engagement
