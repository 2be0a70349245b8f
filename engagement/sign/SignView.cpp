// The seven-day sign-in (a claim per calendar day of the network clock) and the online-time claims.
#include "engagement/sign/SignView.h"

#include <algorithm>

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInstance.h"
#include "engagement/common/EngagementClock.h"
#include "engagement/common/EngagementKeys.h"
#include "engagement/common/EngagementUi.h"
#include "engagement/sign/OnlineOften.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "services/audio/MusicUtil.h"
#include "services/localization/LanguageMgr.h"
#include "services/ui/TipsView.h"

namespace Voltrel::Engagement {

namespace {

// Runs two reward tracks on one panel. For the sign-in, onEnable compares the stored claim date
// with today and opens, blocks or restarts the streak; ClaimPressed and Claim lead into the
// receive flow, and OnClaimed stores the new index and date when that flow calls back. For the
// online track, CountDownStep moves _targetMins forward with the time measured by _onlineOften,
// while RecvieComplete moves _amIndex forward with the claims. A reward can be claimed while
// _amIndex is not above _targetMins.
constexpr engine::Color kClaimedDay = RGBA(198, 198, 198);
constexpr engine::Color kClaimedOnline = RGBA(100, 100, 100);
constexpr const char* kNotYet = "Have not reach the goal yet.";

// Hours are left out: 245 seconds read "4m5s".
std::string CountDownText(std::chrono::seconds left) {
    const auto total = left.count();
    return std::to_string(total / 60 % 60) + "m" + std::to_string(total % 60) + "s";
}

}  // namespace

// Gives 0 both for a claim made today and for no stored claim, so onEnable also asks whether a
// date is stored before it relies on the result.
int SignView::DayDifference() const {
    const auto last = EngagementClock::Stored(engine().prefs(), EngagementKeys::SignViewDay);
    if (!last) return 0;
    return EngagementClock::DayDifference(*last, EngagementClock::Now() + std::chrono::days{Day});
}

void SignView::onEnable() {
    engine::PreferenceStore& prefs = engine().prefs();
    if (_signBtn) _signBtn->setActive(false);
    const bool hasDay = EngagementClock::Stored(prefs, EngagementKeys::SignViewDay).has_value();
    const int days = DayDifference();
    // After the seventh claim the index is 7. On the following day the date and index are cleared
    // so that a new week opens at the first day; otherwise the branch for one day's difference
    // would mark all seven as claimed and leave ClaimPressed no valid index.
    if (prefs.getInt(EngagementKeys::SignViewDayIndex) > kDays - 1 && hasDay && days == 1) {
        prefs.deleteKey(EngagementKeys::SignViewDay);
        prefs.setInt(EngagementKeys::SignViewDayIndex, 0);
    }
    if (_claimBtn) _claimBtn->object().setActive(true);
    if (_claimADBtn) _claimADBtn->object().setActive(true);
    UITemplate::onEnable();
    for (int i = 0; i < kDays; ++i) {
        if (auto& button = _signBtns[static_cast<size_t>(i)]) {
            // All days are closed first, so that only the branches below decide which ones open.
            button->setInteractable(false);
            // The day's label in the current language, which may have changed since the last showing.
            if (engine::SceneObject* label = button->object().findChild("Text"))
                if (auto* text = label->component<engine::Text>())
                    text->setText(ToolUtil::LanguageMgr::GetValueToKey("Day *", std::to_string(i + 1)));
        }
        if (_locks[static_cast<size_t>(i)]) _locks[static_cast<size_t>(i)]->setActive(false);
    }
    // 7 is a valid value here: it means the whole week is claimed, and MarkClaimed then marks
    // every day.
    const int index = std::clamp(prefs.getInt(EngagementKeys::SignViewDayIndex), 0, kDays);
    if (EngagementClock::Stored(prefs, EngagementKeys::SignViewDay)) {
        // Claimed yesterday, so the next day is due. With index 2, the first two days are marked
        // as claimed and button 2, the third day, opens.
        if (days == 1) {
            MarkClaimed(index);
            if (auto& today = _signBtns[static_cast<size_t>(std::min(index, kDays - 1))]) {
                today->setInteractable(true);
                // The last day's button keeps its own picture here and is only tinted, as in
                // OnClaimed.
                if (index != kDays - 1)
                    if (auto* image = today->object().component<engine::Image>()) image->setSprite(_signImgs[0]);
                TintImages(today->object(), kWhite);
            }
            return;
        }
        // A date before the last claim's (the clock was set back) grants nothing, like the same date.
        if (days <= 0) {
            MarkClaimed(index);
            if (_claimBtn) _claimBtn->object().setActive(false);
            if (_claimADBtn) _claimADBtn->object().setActive(false);
            return;
        }
        prefs.deleteKey(EngagementKeys::SignViewDay);  // a day was missed: the streak starts over
    }
    // Reached without a stored date, at first use or after a full week, and after a missed day:
    // the streak starts at the first day.
    prefs.setInt(EngagementKeys::SignViewDayIndex, 0);
    if (auto& first = _signBtns[0]) {
        first->setInteractable(true);
        if (auto* image = first->object().component<engine::Image>()) image->setSprite(_signImgs[0]);
        TintImages(first->object(), kWhite);
    }
}

void SignView::onDisable() {
    if (_signBtn) _signBtn->setActive(true);
}

// Claimed buttons are left interactable, but that opens no claim: ClaimPressed looks only at the
// button at the stored index, which lies just past the marked ones.
void SignView::MarkClaimed(int index) {
    for (int i = 0; i < std::min(index, kDays); ++i) {
        auto& button = _signBtns[static_cast<size_t>(i)];
        if (!button) continue;
        button->setInteractable(true);
        if (auto* image = button->object().component<engine::Image>()) image->setSprite(_signImgs[1]);
        if (auto& lock = _locks[static_cast<size_t>(i)]) lock->setActive(true);
        TintImages(button->object(), kClaimedDay);
    }
}

void SignView::onStart() {
    UITemplate::onStart();
    const engine::Ref<SignView> self(this);
    if (_claimBtn) _claimBtn->clicked().add([self] {
        if (self) self->ClaimPressed(false);
    });
    if (_claimADBtn) _claimADBtn->clicked().add([self] {
        if (self) self->ClaimPressed(true);
    });
    if (_amClaimBtn) _amClaimBtn->clicked().add(engine::callOn(*this, &SignView::AmClaimPressed));

    // Picks up after the rewards already claimed. With two claimed it is 2 * 5 + 6 = 16, which is
    // first within reach when _targetMins goes to 20, at 15 minutes online.
    _amIndex = engine().prefs().getInt(EngagementKeys::AMClaimIndex) * 5 + 6;
    // The target starts at the first step even if more time is stored; CountDownStep then catches
    // up by one step per call, every 0.1 s.
    _targetMins = 5;
    _targetTime = std::chrono::minutes{kOnlineStepMinutes};
    _maxTime = std::chrono::minutes{20};
    _isOrderTime = true;
    invokeRepeating(0.1, 0.1, [this] { CountDownStep(); });
}

void SignView::ClaimPressed(bool withVideo) {
    const int index = engine().prefs().getInt(EngagementKeys::SignViewDayIndex);
    // After a claim the stored index points to the next day, whose button stays closed until
    // onEnable runs again on a later day. A further press therefore only shows the tip, as does an
    // index of 7 after a full week.
    const bool open = index >= 0 && index < kDays && _signBtns[static_cast<size_t>(index)] &&
                      _signBtns[static_cast<size_t>(index)]->interactable();
    if (!open) {
        ToolUtil::TipsView::OpenTipsView(kNotYet);
        return;
    }
    if (!withVideo) {
        Claim(index + 1);
        return;
    }
    // The index is taken at the press and travels with the callbacks, so OnClaimed can tell
    // whether that day is still the one due.
    PlayRewardedVideo("Sign", "SignClaimX3", [self = engine::Ref<SignView>(this), index] {
        if (self) self->Claim(index + 1);
    });
}

void SignView::Claim(int day) {
    CashOut::CashOutInstance::Instance().OpenRecvieView(
        std::string(CashOut::CashOutCurrency::Currency_PayPal), std::string(CashOut::CashOutCurrency::Currency_PP_SignPP),
        [self = engine::Ref<SignView>(this), day] {
            if (self) self->OnClaimed(day);
        },
        {}, true);
}

void SignView::OnClaimed(int day) {
    engine::PreferenceStore& prefs = engine().prefs();
    // For day 3 the stored index must still be 2. Writing 3 below makes another callback for day 3
    // end here.
    const int old = prefs.getInt(EngagementKeys::SignViewDayIndex);
    // The player collected a claim already made (a second flow opened from a stale panel): nothing more.
    if (old != day - 1) return;
    if (_claimBtn) _claimBtn->object().setActive(false);
    if (_claimADBtn) _claimADBtn->object().setActive(false);
    if (auto& button = _signBtns[static_cast<size_t>(day - 1)]) {
        if (day != kDays)
            if (auto* image = button->object().component<engine::Image>()) image->setSprite(_signImgs[1]);
        TintImages(button->object(), kClaimedDay);
    }
    ToolUtil::MusicUtil::Instance().PlayEffectMusic("DL_Btn", false);
    // The index and date belong together: the index says how many days are claimed, the date
    // whether the next onEnable continues the streak. After day 7 the index stays at 7 until
    // onEnable starts a new week.
    prefs.setInt(EngagementKeys::SignViewDayIndex, old + 1);
    prefs.setString(EngagementKeys::SignViewDay, engine::formatDateTime(EngagementClock::Now()));
    if (auto& lock = _locks[static_cast<size_t>(old)]) {
        lock->setActive(true);
        lock->setLocalScale({1.3f, 1.3f, 1.3f});
        engine::scaleTo(*lock, 1.0f, 0.3).withEase(engine::Ease::OutBack).boundTo(*lock);
    }
}

// Does nothing while _isOrderTime is off. Otherwise it either shows the time left or, with the
// target reached, opens the claim button and sets the next target.
void SignView::CountDownStep() {
    if (!_isOrderTime) return;
    const Span online = _onlineOften ? _onlineOften->GetOnlineOftenTime() : Span{0};
    _orderTime = _targetTime - online;
    if (_orderTime > Span{0}) {
        if (_orderText) _orderText->setText(CountDownText(_orderTime));
        // The bar shows the whole track, not the current step: 10 minutes online fill half of the
        // 20 in _maxTime.
        if (_barImg) _barImg->setFillAmount(static_cast<float>(online.count()) / static_cast<float>(_maxTime.count()));
        return;
    }
    _isOrderTime = false;
    if (_amClaimBtn) _amClaimBtn->object().setActive(true);
    // The end of the track: _isOrderTime stays off and the tracker is hidden, which makes it store
    // its time. RecvieComplete starts both again after the last claim.
    if (_targetMins >= 25) {
        if (_barImg) _barImg->setFillAmount(1);
        if (_orderText) _orderText->setText("");
        if (_onlineOften) _onlineOften->object().setActive(false);
        return;
    }
    _targetMins += 5;
    // Reaching 5 minutes raises _targetMins to 10 and gives k = 0, the first icon. The test
    // against AMClaimIndex keeps icons already claimed from pulsing again while the track catches
    // up.
    const int k = _targetMins / 5 - 2;
    if (k >= engine().prefs().getInt(EngagementKeys::AMClaimIndex) && k < kOnlineRewards)
        if (auto& icon = _amImg[static_cast<size_t>(k)]) {
            TintImages(*icon, kWhite);
            _amPulse[static_cast<size_t>(k)].stop();
            _amPulse[static_cast<size_t>(k)] =
                engine::scaleTo(*icon, 1.1f, 0.3).repeatForever(engine::LoopMode::BackAndForth).boundTo(*icon).asDecoration();
        }
    _targetTime = std::chrono::minutes{_targetMins};
    _isOrderTime = true;
}

void SignView::AmClaimPressed() {
    // Needed although the button gets hidden: CountDownStep shows it at each target it passes,
    // also while catching up over rewards that were claimed before.
    if (_amIndex > _targetMins) return;
    CashOut::CashOutInstance::Instance().OpenRecvieView(
        std::string(CashOut::CashOutCurrency::Currency_Amazon), std::string(CashOut::CashOutCurrency::Currency_AM_OnlineAM),
        engine::callOn(*this, &SignView::RecvieComplete), {}, true);
}

void SignView::RecvieComplete() {
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.setInt(EngagementKeys::AMClaimIndex, prefs.getInt(EngagementKeys::AMClaimIndex) + 1);
    // The icon of the reward just received, worked out before _amIndex moves on: 16 gives 15 / 5 -
    // 1 = 2, the third one.
    const int claimed = (_amIndex - 1) / 5 - 1;
    if (claimed >= 0 && claimed < kOnlineRewards)
        if (auto& icon = _amImg[static_cast<size_t>(claimed)]) {
            _amPulse[static_cast<size_t>(claimed)].stop();
            engine::scaleTo(*icon, 1.0f, 0.3).boundTo(*icon);
            TintImages(*icon, kClaimedOnline);
        }
    _amIndex += 5;
    // Rewards can pile up, so the button stays while another is due. With _targetMins at 15, a
    // claim that moves _amIndex from 6 to 11 keeps it visible.
    if (_amIndex > _targetMins && _amClaimBtn) _amClaimBtn->object().setActive(false);
    // _amIndex runs 6, 11, 16, 21, so only the fourth claim, which makes it 26, goes on to start a
    // new round.
    if (_amIndex < 25) return;
    prefs.setInt(EngagementKeys::AMClaimIndex, 0);
    _amIndex = 6;
    _targetMins = 5;
    _targetTime = std::chrono::minutes{kOnlineStepMinutes};
    if (_onlineOften) {
        // Clears the stored time as well, so the tracker's onEnable finds no old minutes to carry
        // into the new round.
        _onlineOften->DesInfo();
        _onlineOften->object().setActive(true);
    }
    invoke(1, [this] { _isOrderTime = true; });
}

}  // namespace Voltrel::Engagement
