// Spinning the prize wheel and paying the sector it lands on: cash through the receive flow, pieces through the
// claim pop-up.
#include "engagement/wheel/PrizeWheel.h"

#include <cmath>

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInstance.h"
#include "engagement/common/EngagementClock.h"
#include "engagement/common/EngagementKeys.h"
#include "engagement/common/EngagementUi.h"
#include "engagement/wheel/PieceClaim.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "reward/sdk/QivApi.h"
#include "services/ui/TipsView.h"
#include "services/ui/WaitToDoSomething.h"

namespace Voltrel::Engagement {

namespace {

constexpr engine::Color kLit = RGBA(255, 216, 90);
constexpr int kCashSectors = 4;

}  // namespace

std::string PrizeWheel::EventOf(int sector) {
    return sector < kCashSectors ? "Puzzle" + std::to_string(sector + 1) : "PuzzleiP" + std::to_string(sector - kCashSectors + 1);
}

std::string PrizeWheel::CurrencyOf(int sector) {
    return std::string(sector < kCashSectors ? CashOut::CashOutCurrency::Currency_PayPal : CashOut::CashOutCurrency::Currency_iPhone12);
}

void PrizeWheel::onStart() {
    if (spinBtn) spinBtn->clicked().add(engine::callOn(*this, &PrizeWheel::ClickSpinBtn));
}

void PrizeWheel::onEnable() {
    if (!_spinning) InitSpinCount();
}

// A free spin is due when the last one lies on an earlier date; a later stored date (the clock was set back)
// grants none.
// Hidden mid-run (the scene went away), the run is over; nothing was paid.
void PrizeWheel::onDisable() {
    if (!_spinning) return;
    _spinning = false;
    if (spinBtn) spinBtn->setInteractable(true);
    if (scrollRect) scrollRect->setEnabled(true);
    if (backBtn) backBtn->setInteractable(true);
}

void PrizeWheel::InitSpinCount() {
    const auto last = EngagementClock::Stored(engine().prefs(), EngagementKeys::DailySpinLastTime);
    _spinCount = !last || EngagementClock::DayDifference(*last, EngagementClock::Now()) > 0 ? 1 : 0;
    ChangeSpinBtn();
}

void PrizeWheel::ChangeSpinBtn() {
    if (adObj) adObj->setActive(_spinCount <= 0);
    if (spinTextObj) spinTextObj->setActive(_spinCount > 0);
}

void PrizeWheel::SetSpinLastTime() {
    engine().prefs().setString(EngagementKeys::DailySpinLastTime, engine::formatDateTime(EngagementClock::Now()));
}

void PrizeWheel::ClickSpinBtn() {
    if (_spinning) return;
    // The run is drawn first: when its sector's offer cannot be shown, the spin costs neither the free spin nor
    // a video.
    const int steps = engine().random().range(kFewestSteps, kMostSteps + 1);
    const int sector = SectorAfter(steps);
    _offer = QivNS::QivApi::ShowCollectWithEvent(CurrencyOf(sector), EventOf(sector));
    if (!_offer.canShow) {
        ToolUtil::TipsView::OpenTipsView("Have not to reach more yet.");
        return;
    }
    _steps = steps;
    if (spinBtn) spinBtn->setInteractable(false);
    _timeOffset = 0.01;
    if (_spinCount > 0) {
        _spinCount -= 1;
        ChangeSpinBtn();
        SetSpinLastTime();
        Begin();
        return;
    }
    const engine::Ref<PrizeWheel> self(this);
    _spinning = true;  // no second spin while the video is on
    PlayRewardedVideo(
        "", "",
        [self] {
            if (self) self->Begin();
        },
        [self] {
            if (!self) return;
            self->_spinning = false;
            if (self->spinBtn) self->spinBtn->setInteractable(true);
        });
}

void PrizeWheel::Begin() {
    _spinning = true;
    startRoutine(StartSpin(_steps));
}

void PrizeWheel::Light(int step, bool lit) {
    if (auto& item = spinItems[static_cast<size_t>(kStepSector[static_cast<size_t>(step)])]) item->setColor(lit ? kLit : kWhite);
}

engine::Routine PrizeWheel::StartSpin(int steps) {
    if (scrollRect) scrollRect->setEnabled(false);
    if (backBtn) backBtn->setInteractable(false);
    // Each run starts from sector 0 under the pointer, a whole turn on from where the last one stopped.
    const float startAngle = Wheel ? std::ceil(Wheel->localRotation() / 360.f) * 360.f : 0.f;
    int s = 0;
    int lit = 0;
    for (int n = 0; n < steps; ++n) {
        if (s > kSectors - 1) s = 0;
        Light(s, true);
        lit = s;
        s += 1;
        // The wheel turns on every frame of the wait and arrives with the lit sector under the pointer.
        if (Wheel) engine::rotateZ(*Wheel, startAngle + kStepDegrees * static_cast<float>(n), _timeOffset).boundTo(*Wheel);
        co_await engine::waitSeconds(_timeOffset);
        _timeOffset += 0.01;
        Light(lit, false);
    }
    Light(lit, true);
    co_await engine::waitSeconds(0.5);
    _spinning = false;
    if (spinBtn) spinBtn->setInteractable(true);
    ShowSpinAward(kStepSector[static_cast<size_t>(lit)]);
    Light(lit, false);
    if (scrollRect) scrollRect->setEnabled(true);
    if (backBtn) backBtn->setInteractable(true);
}

void PrizeWheel::ShowSpinAward(int sector) {
    if (sector < kCashSectors) {
        if (_cashOutView) _cashOutView->setActive(true);
        // The dialog pays the offer this spin was checked against: asking again could be refused by its pacing.
        CashOut::CashOutInstance::Instance().OpenRecvieView(
            _offer, EventOf(sector), [view = _cashOutView] {
                ToolUtil::WaitToDoSomething::Instance().WaitForTimeToDo(0.5, [view] {
                    if (view) view->setActive(false);
                });
            });
        return;
    }
    if (!_claim) return;
    _claim->_del = nullptr;
    _claim->InitIphone12Ad(CurrencyOf(sector), EventOf(sector), _offer);
}

}  // namespace Voltrel::Engagement
