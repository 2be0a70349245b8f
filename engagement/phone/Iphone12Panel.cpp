// The phone prize's panel: sign-in days, level tasks, piece balance and the delivery stage after the order.
#include "engagement/phone/Iphone12Panel.h"

#include <algorithm>

#include "board/progress/LevelWins.h"
#include "cashout/CashOutCurrency.h"
#include "cashout/MessageArgs.h"
#include "cashout/PreferenceKey.h"
#include "engagement/common/EngagementClock.h"
#include "engagement/common/EngagementKeys.h"
#include "engagement/phone/PhoneOrder.h"
#include "engagement/wheel/PieceClaim.h"
#include "engagement/wheel/PrizeWheel.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "reward/sdk/QivApi.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/CashOutInfo.h"
#include "services/ui/TipsView.h"

namespace Voltrel::Engagement {

namespace {

using CashOut::PreferenceKey;
const std::string kPhone(CashOut::CashOutCurrency::Currency_iPhone12);
constexpr const char* kDelivered = "Congratulation！The iPhone 12 Pro will deliver after 30 working days.";

std::string TwoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Cuts the fraction off rather than rounding, so 99.9 gives "99".
std::string Whole(float value) { return std::to_string(static_cast<long long>(value)); }

// The text beside a bar or a button, under the same parent.
engine::Text* Beside(const engine::SceneObject& object) {
    engine::SceneObject* parent = object.parent();
    if (!parent) return nullptr;
    // The first sibling in child order that carries a text wins, so adding another text under the
    // same parent can change which one is written.
    for (const auto& child : parent->children())
        if (child.get() != &object)
            if (auto* text = child->component<engine::Text>()) return text;
    return nullptr;
}

}  // namespace

// A target above 0 is required because DeliverIfDue refuses to deliver without one, and the order
// could then never complete.
bool Iphone12Panel::PrizeAvailable() { return PhoneOrder::PrizeItem().has_value() && PhoneOrder::VideoTarget() > 0; }

void Iphone12Panel::SetWidth(engine::SceneObject& bar, float width) { bar.setSize({width, kBarHeight}); }

void Iphone12Panel::onCreate() { _instance = this; }

void Iphone12Panel::onDestroy() {
    // Clears the instance only if it is still this panel, so the end of an older panel does not
    // drop a newer one that has registered since.
    if (_instance.get() == this) _instance.reset();
}

void Iphone12Panel::onStart() {
    const engine::Ref<Iphone12Panel> self(this);
    if (backBtn) backBtn->clicked().add([self] {
        if (self) self->object().setActive(false);
    });
    if (_signBtn) _signBtn->clicked().add(engine::callOn(*this, &Iphone12Panel::ClickGetBtn));
    if (_acquireBtn) _acquireBtn->clicked().add(engine::callOn(*this, &Iphone12Panel::ClickAcquireBtn));
    for (int i = 0; i < kTasks; ++i)
        if (auto& button = iphoneTasksBtns[static_cast<size_t>(i)])
            button->clicked().add([self, i] {
                if (self) self->IPhoneTaskeOnClick(i);
            });
    if (_claim) _claim->Collected = engine::callOn(*this, &Iphone12Panel::UpdatePuzzleAmount);
    if (_orderDeliveryTime) _orderDeliveryTime->setActive(false);
    // Resumes a delivery from the preferences. The stored order time means the three-day
    // count-down is still to be shown; the video count alone means the count-down has ended but
    // videos still count. GetIphone12PrizeItem comes first in both branches because
    // SetOrderDeliveryShowAD divides by the target it loads. That second call also delivers at
    // once if the stored count already reaches the target.
    if (auto ordered = EngagementClock::Stored(engine().prefs(), PreferenceKey::OrderDeliveryTime)) {
        GetIphone12PrizeItem();
        SetOrderDeliveryShowAD();
        _isOrderTime = true;
        if (_orderDeliveryTime) _orderDeliveryTime->setActive(true);
        _orderLastTime = *ordered;
    } else if (engine().prefs().hasKey(PreferenceKey::OrderDeliveryShowAD)) {
        GetIphone12PrizeItem();
        SetOrderDeliveryShowAD();
    }
}

void Iphone12Panel::onEnable() {
    SetCashOutViewActive(false);
    engine::PreferenceStore& prefs = engine().prefs();
    // A stored 7 means the round of seven is complete and wraps to 0. The default of -1 leaves a
    // missing key unwritten.
    if (prefs.getInt(EngagementKeys::signIphone, -1) > kSignDays - 1) prefs.setInt(EngagementKeys::signIphone, 0);
    InitIphoneSign();
    UpdatePuzzleAmount();
    InitIPhoneTaske();
}

void Iphone12Panel::onDisable() { SetCashOutViewActive(true); }

void Iphone12Panel::SetCashOutViewActive(bool shown) {
    if (_cashOutView) _cashOutView->setActive(shown);
}

// Both count-downs are redrawn on each update and return at once while their own flag is off.
void Iphone12Panel::onUpdate(double) {
    SignTime();
    OrderDeliveryTime();
}

// Rebuilds the sign-in row from the stored count and claim time. With a count of 3 and a claim on
// an earlier date, marks 0 to 2 show, _signIndex becomes 3 and the button opens for the fourth
// day. Without a stored claim time the row starts at day 0.
void Iphone12Panel::InitIphoneSign() {
    for (auto& mark : iphoneSignItems)
        if (mark) mark->setActive(false);
    engine::PreferenceStore& prefs = engine().prefs();
    const engine::LocalTime now = EngagementClock::Now();
    int k = 0;
    if (auto last = EngagementClock::Stored(prefs, EngagementKeys::signIphoneLastTime)) {
        // The count indexes the marks and becomes _signIndex, so it is held within 0 to 6 whatever
        // is stored.
        k = std::clamp(prefs.getInt(EngagementKeys::signIphone), 0, kSignDays - 1);
        for (int i = 0; i < k; ++i)
            if (auto& mark = iphoneSignItems[static_cast<size_t>(i)]) mark->setActive(true);
        // Not on an earlier date than now (the same date, or a later one after the clock was set back).
        if (EngagementClock::DayDifference(*last, now) <= 0) {
            if (_signBtn) _signBtn->setInteractable(false);
            _isShowTimer = true;
            _lastTime = *last;
            return;
        }
    }
    _signIndex = k;
    if (_signBtn) _signBtn->setInteractable(true);
    if (_getText) _getText->setText(ToolUtil::LanguageMgr::GetValueToKey("GET"));
    _isShowTimer = false;
}

// Counts down 24 hours from the last claim and reopens the button when they are over. With 18189 s
// left the text reads "5h3m9s": 18189 / 3600 is 5, 18189 / 60 % 60 is 3 and 18189 % 60 is 9,
// without padding zeros.
void Iphone12Panel::SignTime() {
    if (!_isShowTimer) return;
    const engine::LocalTime now = EngagementClock::Now();
    const engine::LocalTime back = _lastTime + std::chrono::hours{24};
    if (back <= now) {
        _isShowTimer = false;
        if (_signBtn) _signBtn->setInteractable(true);
        if (_getText) _getText->setText(ToolUtil::LanguageMgr::GetValueToKey("GET"));
        return;
    }
    // A claim stored later than now (the clock was set back) waits no longer than one day from now.
    const auto left = std::min<std::chrono::seconds>(back - now, std::chrono::hours{24});
    const auto total = left.count();
    if (_getText)
        _getText->setText(std::to_string(total / 3600) + "h" + std::to_string(total / 60 % 60) + "m" +
                          std::to_string(total % 60) + "s");
}

void Iphone12Panel::ClickGetBtn() {
    if (_isShowTimer || _signIndex < 0 || _signIndex > kSignDays - 1 || !_claim) return;
    const int index = _signIndex;
    // The day is recorded in this callback, not at the click. The index is copied now so that the
    // callback marks the day that was clicked. IPhoneTaskeOnClick assigns the same _del member, so
    // it has to be set anew before each InitIphone12Ad call.
    _claim->_del = [self = engine::Ref<Iphone12Panel>(this), index] {
        if (self) self->ClaimSignDay(index);
    };
    _claim->InitIphone12Ad(kPhone, "iP" + std::to_string(index + 1));
}

// Marks the day, stores the next index with the time of the claim, and lets InitIphoneSign redraw
// the row from what was stored. The preferences must therefore be written before that last call.
void Iphone12Panel::ClaimSignDay(int index) {
    _signIndex = index > kSignDays - 1 ? 0 : index;
    if (auto& mark = iphoneSignItems[static_cast<size_t>(_signIndex)]) {
        mark->setLocalScale({1.3f, 1.3f, 1.3f});
        mark->setActive(true);
        engine::scaleTo(*mark, 1.0f, 0.5).withEase(engine::Ease::OutBack).boundTo(*mark);
    }
    if (_signBtn) _signBtn->setInteractable(false);
    _signIndex += 1;
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.setInt(EngagementKeys::signIphone, _signIndex);
    prefs.setString(EngagementKeys::signIphoneLastTime, engine::formatDateTime(EngagementClock::Now()));
    _isShowTimer = true;
    // Reads the time back from the store so that the running count-down uses the same value as one
    // resumed later; the current time serves if the text cannot be read back.
    _lastTime = EngagementClock::Stored(prefs, EngagementKeys::signIphoneLastTime).value_or(EngagementClock::Now());
    if (prefs.getInt(EngagementKeys::signIphone) > kSignDays - 1) prefs.setInt(EngagementKeys::signIphone, 0);
    InitIphoneSign();
}

// Compares the highest level with each target. Level 9 against target 12 gives a bar of 9 / 12 *
// 730 = 547.5 and the text "9/12"; from level 12 on the bar stays at 730. A button is on only if
// its level is reached and its reward has not been stored as taken.
void Iphone12Panel::InitIPhoneTaske() {
    TestLevel = board::LevelWins::HighestLevel(engine().prefs());
    for (int i = 0; i < kTasks; ++i) {
        const auto at = static_cast<size_t>(i);
        const float target = taske[at];
        if (auto& bar = iphoneTasks[at]) {
            SetWidth(*bar, std::min(static_cast<float>(TestLevel) / target * kBarWidth, kBarWidth));
            if (auto* text = Beside(*bar)) text->setText(std::to_string(TestLevel) + "/" + Whole(target));
        }
        if (auto& button = iphoneTasksBtns[at]) {
            if (auto* text = Beside(button->object()))
                text->setText(ToolUtil::LanguageMgr::GetValueToKey("Reach Level *", Whole(target)));
            button->setInteractable(engine().prefs().getInt(EngagementKeys::IPhoneTaskeOnClick(i)) != 1 &&
                                    static_cast<float>(TestLevel) >= target);
        }
    }
}

void Iphone12Panel::IPhoneTaskeOnClick(int index) {
    if (index < 0 || index >= kTasks || !_claim) return;
    // The stored flag is checked again here, so a reward already taken cannot be claimed twice
    // even if its button is still on.
    if (engine().prefs().getInt(EngagementKeys::IPhoneTaskeOnClick(index)) == 1) return;
    _claim->_del = [self = engine::Ref<Iphone12Panel>(this), index] {
        if (!self) return;
        self->engine().prefs().setInt(EngagementKeys::IPhoneTaskeOnClick(index), 1);
        if (auto& button = self->iphoneTasksBtns[static_cast<size_t>(index)]) button->setInteractable(false);
    };
    _claim->InitIphone12Ad(kPhone, "TaskiP" + std::to_string(index + 1));
}

// Redraws the piece balance, the bar and the order button together, so it has to run after any
// change to the pieces or to the stored order. The bar restarts from 0 and grows to its share: 30
// pieces of 120 end at 0.25 * 730 = 182.5. Without a prize item needed is 0, which skips the
// division and keeps the button off.
void Iphone12Panel::UpdatePuzzleAmount() {
    const double owned = QivNS::QivApi::GetCash(kPhone);
    const auto item = PhoneOrder::PrizeItem();
    const double needed = item ? item->value : 0;
    if (_fillText) _fillText->setText(TwoDecimals(owned) + "/" + Whole(static_cast<float>(needed)));
    if (_puzzleAmountText) _puzzleAmountText->setText(TwoDecimals(owned));
    if (_fillImg) {
        SetWidth(*_fillImg, 0);
        const float width = needed > 0 ? static_cast<float>(std::min(owned / needed, 1.0)) * kBarWidth : 0;
        engine::tweenValue(engine().tweens(), 0.f, width, 0.5,
                           [bar = _fillImg](float w) {
                               if (bar) SetWidth(*bar, w);
                           })
            .boundTo(*_fillImg);
    }
    // One order at a time: from its submission until delivery the button stays off.
    if (_acquireBtn) _acquireBtn->setInteractable(needed > 0 && owned >= needed && !PhoneOrder::Ordered());
}

// Iphone12View listens for this message and opens the account form. The order comes back through
// PhoneOrder, which calls StartOrderDelivery once the server accepts it.
void Iphone12Panel::ClickAcquireBtn() { CashOut::sendMessage(CashOutInfo::OpenShoppingView); }

void Iphone12Panel::StartOrderDelivery() { OrderDelivery(); }

// Resets only the panel. The caller must have deleted the stored request first, because
// UpdatePuzzleAmount asks PhoneOrder::Ordered whether the button may come on again.
void Iphone12Panel::StopOrderDelivery() {
    _isOrderTime = false;
    if (_orderDeliveryTime) _orderDeliveryTime->setActive(false);
    UpdatePuzzleAmount();
}

void Iphone12Panel::OrderDelivery() {
    _isOrderTime = true;
    if (_orderDeliveryTime) _orderDeliveryTime->setActive(true);
    _orderLastTime = EngagementClock::Now();
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.setString(PreferenceKey::OrderDeliveryTime, engine::formatDateTime(_orderLastTime));
    // The key's presence, even at 0, marks a running order: AddOrderDeliveryShowAD counts nothing
    // without it. It is reset before SetOrderDeliveryShowAD below reads it.
    prefs.setInt(PreferenceKey::OrderDeliveryShowAD, 0);
    GetIphone12PrizeItem();
    SetOrderDeliveryShowAD();
}

void Iphone12Panel::GetIphone12PrizeItem() {
    _targetAD = static_cast<float>(PhoneOrder::VideoTarget());
    if (_targetADText) _targetADText->setText(Whole(_targetAD));
}

// Draws the videos watched against the target and then checks for delivery. With 10 of 40 watched
// the bar is 182.5 wide; a target of 0 gives an empty bar instead of a division by zero.
void Iphone12Panel::SetOrderDeliveryShowAD() {
    const int watched = engine().prefs().getInt(PreferenceKey::OrderDeliveryShowAD);
    if (_orderTask)
        SetWidth(*_orderTask, _targetAD > 0 ? std::min(static_cast<float>(watched) / _targetAD * kBarWidth, kBarWidth) : 0);
    if (_adText) _adText->setText(std::to_string(watched) + "/" + Whole(_targetAD));
    DeliverIfDue(engine());
}

// Delivers once: the prize must not be stored yet, an order must have started its count, and the
// count must reach a target above 0. It works from the preferences alone, so no panel is needed.
// Returns true only on the call that delivers.
bool Iphone12Panel::DeliverIfDue(engine::Engine& game) {
    engine::PreferenceStore& prefs = game.prefs();
    const int target = PhoneOrder::VideoTarget();
    if (prefs.getInt(PreferenceKey::IPhone12PrizeItem) != 0 || !prefs.hasKey(PreferenceKey::OrderDeliveryShowAD) ||
        target <= 0 || prefs.getInt(PreferenceKey::OrderDeliveryShowAD) < target)
        return false;
    // Stored before the panel is hidden and the messages go out, so a further check during those
    // steps finds the prize already delivered.
    prefs.setInt(PreferenceKey::IPhone12PrizeItem, 1);
    if (Iphone12Panel* panel = Instance())
        if (engine::SceneObject* parent = panel->object().parent()) parent->setActive(false);
    CashOut::sendMessage(CashOutInfo::SetIphone12View, false);
    ToolUtil::TipsView::OpenTipsView(kDelivered);
    return true;
}

void Iphone12Panel::AddOrderDeliveryShowAD(engine::Engine& game) {
    engine::PreferenceStore& prefs = game.prefs();
    // Without the key no order is in its delivery stage, so the video is not counted.
    if (!prefs.hasKey(PreferenceKey::OrderDeliveryShowAD)) return;
    prefs.setInt(PreferenceKey::OrderDeliveryShowAD, prefs.getInt(PreferenceKey::OrderDeliveryShowAD) + 1);
    // The panel's own refresh includes the delivery check; without a panel the check is made
    // directly.
    if (Iphone12Panel* panel = Instance()) panel->SetOrderDeliveryShowAD();
    else DeliverIfDue(game);
}

// Shows the time left of three days in whole hours, so 2 days, 1 hour, 5 minutes and 7 seconds
// read "49:5:7". If the clock was set back, the display is capped at 72 hours.
void Iphone12Panel::OrderDeliveryTime() {
    if (!_isOrderTime) return;
    const engine::LocalTime now = EngagementClock::Now();
    const engine::LocalTime end = _orderLastTime + std::chrono::days{3};
    if (end <= now) {
        _isOrderTime = false;
        // Only the order time goes. The video count stays, so videos watched after the three days
        // still lead to the delivery.
        engine().prefs().deleteKey(PreferenceKey::OrderDeliveryTime);
        if (_orderDeliveryTime) _orderDeliveryTime->setActive(false);
        return;
    }
    const auto total = std::min<std::chrono::seconds>(end - now, std::chrono::days{3}).count();
    if (_orderText)
        _orderText->setText(std::to_string(total / 3600) + ":" + std::to_string(total / 60 % 60) + ":" +
                            std::to_string(total % 60));
}

}  // namespace Voltrel::Engagement
