// The tier state machine. Everything is re-derived from the stored tier state on each call, so it survives
// restarts; the request flag turns 2 only once the server accepted the request (RedeemRequests).
#include "cashout/redeem/CurrencyConditionView.h"

#include <algorithm>

#include "cashout/CashOutCurrency.h"
#include "cashout/CashText.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "cashout/redeem/CurrencyCountDown.h"
#include "cashout/redeem/CurrencyOrderRequest.h"
#include "cashout/redeem/CurrencyProgressbar.h"
#include "cashout/redeem/RedeemRequests.h"
#include "cashout/redeem/RedeemTexts.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "reward/sdk/QivApi.h"
#include "services/audio/MusicUtil.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/CashOutInfo.h"
#include "services/ui/WaitToDoSomething.h"

namespace Voltrel::CashOut {

namespace {

// The all-balance tier has no prize item to carry a video condition, so its goal is fixed here.
constexpr int kAllBalanceVideos = 30;

void playButton() { ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn"); }

bool hasVideoCondition(const QivNS::QivItem& item) {
    return std::any_of(item.conditions.begin(), item.conditions.end(),
                       [](const QivNS::QivItemCondition& condition) { return condition.name == CurrencyConditionView::kShowAdNumber; });
}

// The last video condition decides, as in the check; none is a target of 0.
int videoTarget(const QivNS::QivItem& item) {
    // With video conditions of 10 and then 20, the target is 20.
    int target = 0;
    for (const auto& condition : item.conditions)
        if (condition.name == CurrencyConditionView::kShowAdNumber) target = condition.value;
    return target;
}

// Looks at the same two keys as CurrencyCashView::HasDetails, so it needs no form to be present.
bool hasDetails(const engine::PreferenceStore& prefs, const std::string& c) {
    return prefs.hasKey(PreferenceKey::EMail(c)) && prefs.hasKey(PreferenceKey::Account(c));
}

}  // namespace

void CurrencyConditionView::onCreate() {
    if (_redeemBtn) _redeemBtn->clicked().add(engine::callOn(*this, &CurrencyConditionView::OnClickRedeemBtn));
    if (_closeBtn) _closeBtn->clicked().add(engine::callOn(*this, &CurrencyConditionView::OnClickCloseBtn));
    if (_adBtn) _adBtn->clicked().add(&RedeemTexts::WatchVideo);
    if (_lookADText)
        _lookADText->setText(ToolUtil::LanguageMgr::GetValueToKey("Watch * videos to apply directly without waiting",
                                                                  "<color=#F0A53D>50</color>"));
}

void CurrencyConditionView::onEnable() {
    object().setLocalScale({0.7f, 0.7f, 1});
    engine::scaleTo(object(), 1, 0.3).boundTo(object());
    // The phone page measures its conditions afresh on each showing; this class does not do so
    // here for ordinary tiers, which are set through the SetCurrencyMoney calls.
    if (_IPhoneBool) SetCurrencyMoney1(std::string(CashOutCurrency::Currency_iPhone12), 0);
}

void CurrencyConditionView::showCountDown(bool shown) {
    if (_currencyCountDown) _currencyCountDown->object().setActive(shown);
}

void CurrencyConditionView::showQueue(bool shown) {
    if (_orderRequest) _orderRequest->object().setActive(shown);
}

void CurrencyConditionView::hide() { object().setActive(false); }

void CurrencyConditionView::InitCurrencyCountDown() { showCountDown(false); }

// Destroys every sibling placed after the template bar, so anything else under that parent must
// come before it.
void CurrencyConditionView::removeExtraBars() {
    if (!_progressbar) return;
    engine::SceneObject* parent = _progressbar->object().parent();
    if (!parent) return;
    const size_t first = _progressbar->object().siblingIndex() + 1;
    // Runs from the end so that removing one child does not shift those still to be visited. With
    // the bar at index 2 of 5 children, first is 3 and the children at 4 and 3 go.
    for (size_t n = parent->childCount(); n > first; --n) engine().destroy(*parent->children()[n - 1]);
    parent->setLocalPosition({0, 0, 0});
}

// Returns false when the tier is waiting in the queue and the queue panel has taken over, in which
// case the caller must stop. True means the tier may go on, perhaps with its old state cleared.
bool CurrencyConditionView::openTier(TierState& tier) {
    if (tier.stampIs(TierState::kQueue)) {
        if (_orderRequest && _orderRequest->Init(tier.currency(), tier.index())) {
            showQueue(true);
            showCountDown(false);
            return false;
        }
        // Init did not take up the queue, so its stamp is dropped and the tier continues as one
        // without a stamp.
        tier.deleteStamp();
    } else {
        showQueue(false);
    }
    // When SetTime reports true, the request flag goes together with the stamp. The tier starts
    // over, and the caller finds it unsent and makes a new request.
    if (tier.stamp() && _currencyCountDown && _currencyCountDown->SetTime(tier)) {
        tier.deleteRequest();
        tier.deleteStamp();
    }
    return true;
}

// Besides giving the verdict, it redraws the progress bar. With touchOnClick set, an unmet
// condition also clears _isOnCilck, which OnClickRedeemBtn reads later; background checks pass
// false to leave the button's state alone.
bool CurrencyConditionView::conditionsMet(const QivNS::QivItem& item, const std::string& stamp, bool touchOnClick) {
    removeExtraBars();
    const int videos = TierState::videos(stamp);
    if (!hasVideoCondition(item)) {
        // No video condition is a target of 0, met at once; otherwise such a tier could never complete.
        if (_progressbar) _progressbar->SetShowAdNumber(videos, 0);
        return true;
    }
    bool met = false;
    for (const auto& condition : item.conditions) {
        if (condition.name != kShowAdNumber) continue;
        // The bar gives the verdict while it draws; without one the numbers are compared directly,
        // so 12 videos meet a condition of 10.
        met = _progressbar ? _progressbar->SetShowAdNumber(videos, condition.value) : videos >= condition.value;
        if (!met && touchOnClick) _isOnCilck = false;
    }
    return met;
}

// The final step of a tier. Both flags are stored before the messages go out, so a receiver that
// reads the tier state finds it complete.
void CurrencyConditionView::redeemed(TierState& tier) {
    showCountDown(false);
    tier.setRequest(TierState::kConditionsMet);
    tier.setStamp(TierState::kRedeemed);
    sendMessage(CashOutInfo::SendReviewByItem);
    sendMessage(CashOutInfo::CloseCurrency);
    sendMessage(CashOutInfo::IsCurrencyBtnOnClick);
    hide();
}

// BTC uses another text type and has no dollar sign in front; the other currencies get a smaller
// sign before the amount.
void CurrencyConditionView::showBalance(const std::string& c) {
    if (!_myCashText) return;
    const double cash = QivNS::QivApi::GetCash(c);
    if (c == CashOutCurrency::Currency_BTC) _myCashText->setText(CashText::ShowCashText(cash, 2, 2));
    else
        _myCashText->setText("<size=70>" + ToolUtil::LanguageMgr::GetValueToKey("$") + "</size> " +
                             CashText::ShowCashText(cash, 2, 1));
}

// Leaves the same stored state as redeemed() but does not hide the page.
void CurrencyConditionView::completeQueue(TierState& tier) {
    showCountDown(false);
    tier.setStamp(TierState::kRedeemed);
    sendMessage(CashOutInfo::CloseCurrency);
    sendMessage(CashOutInfo::SendReviewByItem);
    tier.setRequest(TierState::kConditionsMet);
    // The lambda captures nothing, so the delayed message does not depend on this view still
    // existing.
    ToolUtil::WaitToDoSomething::Instance().WaitForTimeToDo(0.1, [] { sendMessage(CashOutInfo::IsCurrencyBtnOnClick); });
}

// Returns false when the tier was not opened: its queue is showing, the item is missing, the
// balance is too low or details are needed. True covers a tier that was opened, even if it was
// redeemed and hidden within the same call.
bool CurrencyConditionView::SetCurrencyMoney(const std::string& c, int i) {
    _isOnCilck = true;
    // Handled before the item lookup, because this index stands for the whole balance and has no
    // item of its own.
    if (i == PreferenceKey::AllBalanceTier) return TemporaryCurrencyMoney(c, i);
    const auto item = i >= 0 ? QivNS::QivApi::GetQivItemByIndex(c, static_cast<size_t>(i)) : std::nullopt;
    if (!item) {
        _log.line("no prize item ", i, " for ", c);
        hide();
        return false;
    }
    if (_currencyMoney) _currencyMoney->setText(CashText::ShowCashText(item->value, 0, 1));
    TierState tier(engine().prefs(), c, i);
    if (!openTier(tier)) return false;
    // Read once, before any sending. A tier whose request first goes out in this call therefore
    // ends at the test below, and onAccepted completes it when the answer comes.
    const bool sent = tier.request() == TierState::kRequestSent;
    // Once the request is sent the balance no longer counts: a tier of 10 with 2 left is still
    // opened.
    if (QivNS::QivApi::GetCash(c) < item->value && !sent) {
        RedeemTexts::Tip(RedeemTexts::kNotReached);
        hide();
        return false;
    }
    // Must come before SendTier, so that no request leaves without stored details. The account
    // form leads back here through the message sent by CurrencyCashView::finish().
    if (askForMissingDetails(c)) return false;
    showCountDown(true);
    // The stamp carries the video count, so it has to be initialised before the conditions are
    // measured.
    const std::string stamp = _currencyCountDown ? _currencyCountDown->InitStamp(tier) : tier.stamp().value_or("");
    // SendTier runs only for an unsent tier. The waiting tip needs both a refusal and a request
    // still pending; a refusal for another reason shows no tip. The currency and index are
    // captured by value because the answer may come after this call has returned.
    if (!sent && !RedeemRequests::Instance().SendTier(c, i, *item, [self = engine::Ref<CurrencyConditionView>(this), c, i](bool ok) {
            if (ok && self) self->onAccepted(c, i);
        }) && RedeemRequests::Instance().Waiting(c, i))
        RedeemTexts::Tip(RedeemTexts::kRequestWaiting);
    const bool met = conditionsMet(*item, stamp, true);
    // Until the server has accepted, the tier stays in phase one however many videos were watched.
    if (!met || !sent) return true;
    redeemed(tier);
    return true;
}

// The state is read anew, since the tier may have changed between request and answer. The balance
// is refreshed first, even if the tier then goes no further.
void CurrencyConditionView::onAccepted(const std::string& c, int i) {
    showBalance(c);
    TierState tier(engine().prefs(), c, i);
    // Only a tier with a date stamp can be completed here; the test also guarantees that the stamp
    // dereferenced below exists.
    if (!tier.hasDateStamp()) return;
    const auto item = i == PreferenceKey::AllBalanceTier
                          ? std::optional<QivNS::QivItem>()
                          : QivNS::QivApi::GetQivItemByIndex(c, static_cast<size_t>(i));
    const bool met = item ? conditionsMet(*item, *tier.stamp(), false)
                          : TierState::videos(*tier.stamp()) >= kAllBalanceVideos;
    if (met) redeemed(tier);
}

// True means the details are missing, the page is hidden and the caller must stop.
bool CurrencyConditionView::askForMissingDetails(const std::string& c) {
    if (hasDetails(engine().prefs(), c)) return false;
    sendMessage(CashOutInfo::OnClickRedeemBtn);
    hide();
    return true;
}

// True means a recheck has nothing left to do. False is reached only by a tier that still has a
// date stamp and whose time SetTime did not report as over.
bool CurrencyConditionView::recheckDone(TierState& tier) {
    if (tier.stampIs(TierState::kQueue)) return true;
    if (tier.hasDateStamp() && _currencyCountDown && _currencyCountDown->SetTime(tier)) {
        // Only the request is dropped here, while openTier drops the stamp as well.
        tier.deleteRequest();
        return true;
    }
    if (tier.stampIs(TierState::kQueueComplete)) {
        completeQueue(tier);
        return true;
    }
    return !tier.hasDateStamp();
}

// The recheck of a tier without a tap: it sends no request and tests neither balance nor details.
// When the videos are reached, the tier moves into the queue instead of being redeemed directly as
// in SetCurrencyMoney.
void CurrencyConditionView::SetCurrencyMoney2(const std::string& c, int i) {
    if (i == PreferenceKey::AllBalanceTier) {
        TemporaryCurrencyMoney2(c, i);
        return;
    }
    TierState tier(engine().prefs(), c, i);
    if (recheckDone(tier)) return;
    const auto item = i >= 0 ? QivNS::QivApi::GetQivItemByIndex(c, static_cast<size_t>(i)) : std::nullopt;
    if (!item || !_currencyCountDown) return;
    const std::string stamp = _currencyCountDown->InitStamp(tier);
    if (_currencyMoney) _currencyMoney->setText(CashText::ShowCashText(item->value, 0, 1));
    if (!conditionsMet(*item, stamp, false)) return;
    // A tier that asks for no videos skips the queue too: it is redeemed as a tap would redeem it.
    if (videoTarget(*item) == 0) {
        redeemed(tier);
        return;
    }
    // Stored before the panel is set up, so after a restart openTier finds the queue stamp and
    // takes the queue up again.
    tier.setStamp(TierState::kQueue);
    if (_orderRequest) _orderRequest->Init(c, i);
    showQueue(true);
}

// Works like SetCurrencyMoney but without an item: there is no price to show and no minimum
// balance, and the only goals are kAllBalanceVideos and an accepted request.
bool CurrencyConditionView::TemporaryCurrencyMoney(const std::string& c, int i) {
    _isOnCilck = true;
    TierState tier(engine().prefs(), c, i);
    if (!openTier(tier)) return false;
    if (askForMissingDetails(c)) return false;
    showCountDown(true);
    const std::string stamp = _currencyCountDown ? _currencyCountDown->InitStamp(tier) : tier.stamp().value_or("");
    const bool sent = tier.request() == TierState::kRequestSent;
    if (!sent) {
        // The amount is saved as text before SendAll, and only while the request is unsent, so
        // reopening the page after acceptance does not replace it with a later balance.
        engine().prefs().setString(PreferenceKey::TemporaryCurrencyMoney,
                                   CashText::ShowCashText(QivNS::QivApi::GetCash(c), 2, 1));
        if (!RedeemRequests::Instance().SendAll(c, [self = engine::Ref<CurrencyConditionView>(this), c, i](bool ok) {
                if (ok && self) self->onAccepted(c, i);
            }) && RedeemRequests::Instance().Waiting(c, i))
            RedeemTexts::Tip(RedeemTexts::kRequestWaiting);
    }
    // Both are needed: 30 videos without an accepted request keep the tier open, and so do 29 with
    // one.
    if (TierState::videos(stamp) < kAllBalanceVideos || !sent) return true;
    redeemed(tier);
    return true;
}

// The counterpart of SetCurrencyMoney2 with the fixed video goal; reaching it always leads to the
// queue.
void CurrencyConditionView::TemporaryCurrencyMoney2(const std::string& c, int i) {
    TierState tier(engine().prefs(), c, i);
    if (recheckDone(tier) || !_currencyCountDown) return;
    if (TierState::videos(_currencyCountDown->InitStamp(tier)) < kAllBalanceVideos) return;
    tier.setStamp(TierState::kQueue);
    if (_orderRequest) _orderRequest->Init(c, i);
    showQueue(true);
}

void CurrencyConditionView::AddOrderAD(const std::string& c, int i) {
    if (_orderRequest) _orderRequest->AddOrderAD(c, i);
}

// Has two layouts. An ordinary tier measures its value on the single bar; the phone prize hides
// that bar and gets one copy per condition.
void CurrencyConditionView::SetCurrencyMoney1(const std::string& c, int i) {
    _isOnCilck = true;
    // Done first because onEnable comes through here on each showing of the phone page, and copies
    // from earlier showings would pile up.
    removeExtraBars();
    // A negative index is raised to 0 here, whereas SetCurrencyMoney refuses it.
    const auto item = QivNS::QivApi::GetQivItemByIndex(c, static_cast<size_t>(std::max(0, i)));
    if (!item || !_progressbar) return;
    engine::SceneObject& bar = _progressbar->object();
    if (!_IPhoneBool) {
        if (_currencyMoney) _currencyMoney->setText(CashText::ShowCashText(item->value, 0, 1));
        if (!_progressbar->SetCurrencyMoney(c, item->value)) _isOnCilck = false;
        return;
    }
    bar.setActive(false);
    if (_redeemBtn)
        _redeemBtn->object().setLocalPosition({0, -200.0f * static_cast<float>(item->conditions.size() + 1), 0});
    engine::SceneObject* parent = bar.parent();
    if (!parent || !_progressbarCopy) return;
    for (size_t n = 0; n < item->conditions.size(); ++n) {
        const auto& condition = item->conditions[n];
        // The copies join the bar's own parent, which is where removeExtraBars looks for them next
        // time.
        engine::SceneObject& copy = engine().instantiate(_progressbarCopy, *parent);
        const engine::Vec3 at = bar.localPosition();
        // Each copy sits 180 below the one before: from a template at y 0 they land at -180, -360
        // and -540.
        copy.setLocalPosition({at.x, at.y - 180.0f * static_cast<float>(n + 1), at.z});
        copy.setActive(true);
        auto* filled = copy.component<CurrencyProgressbar>();
        if (!filled) continue;
        // A condition with a name not listed here counts as met and does not block the button.
        bool met = true;
        if (condition.name == "active_day") met = filled->SetActiveDay(condition.value);
        else if (condition.name == kShowAdNumber) met = filled->SetShowAdNumber(condition.value);
        else if (condition.name == "cp_level") met = filled->SetLevel(static_cast<float>(condition.value));
        // One unmet condition is enough to block the button; later ones that are met do not
        // release it.
        if (!met) _isOnCilck = false;
    }
}

// Relies on _isOnCilck as left by the last measurement, so the conditions are not measured again
// at the tap.
void CurrencyConditionView::OnClickRedeemBtn() {
    playButton();
    if (_isOnCilck) sendMessage(CashOutInfo::OnClickRedeemBtn);
    else RedeemTexts::Tip(RedeemTexts::kNotReached);
}

void CurrencyConditionView::OnClickCloseBtn() {
    playButton();
    // For the phone prize the parent is switched off at the end, although only this object
    // shrinks. The scale of 0 left behind is reset by onEnable.
    engine::SceneObject& target = _IPhoneBool && object().parent() ? *object().parent() : object();
    engine::scaleTo(object(), 0, 0.3)
        .withEase(engine::Ease::InBack)
        .whenDone([target = engine::Ref<engine::SceneObject>(&target)] {
            if (target) target->setActive(false);
        })
        .boundTo(object());
}

}  // namespace Voltrel::CashOut
