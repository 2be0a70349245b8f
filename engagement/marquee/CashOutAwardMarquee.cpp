// The challenge's day count, counters, rows, withdraw, dollar value and the notices above the panel.
#include "engagement/marquee/CashOutAwardMarquee.h"

#include <algorithm>
#include <chrono>

#include "cashout/CashOutCurrency.h"
#include "cashout/CashOutInstance.h"
#include "cashout/CashOutLinks.h"
#include "cashout/CashOutManager.h"
#include "cashout/CashOutSmallView.h"
#include "cashout/MessageArgs.h"
#include "cashout/TempEmail.h"
#include "cashout/TimestampNetwork.h"
#include "engagement/common/EngagementKeys.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "services/localization/LanguageMgr.h"
#include "services/messaging/CashOutInfo.h"
#include "services/messaging/MessageCenter.h"
#include "services/price/BtcPriceRequest.h"
#include "services/ui/TipsView.h"

namespace Voltrel::Engagement {

using CashOut::CashOutInstance;
using CashOut::CashOutCurrency;
using CashOut::CashOutManager;
using CashOut::CashOutSmallView;
using CashOut::TempEmail;
using CashOut::CashOutLinks;
using CashOut::messageArg;
using CashOut::sendMessage;

namespace {

// Drives a challenge of kDays days, each with up to three counted tasks, that ends in a withdrawal
// or by running out of time. RefreshTime derives the current day from a stored start, AddTarget
// raises that day's counters, and RefreshUI draws the rows and marks a day finished. Once each day
// is marked, Withdraw opens the receiving view; a stored finish flag then shuts the whole
// challenge. While the panel is shown it also converts the balance to dollars and floats generated
// notices above itself.
constexpr const char* kRewardEvent = "FixBTC3";

// Lets null through, so a row that lacks a child is skipped and not dereferenced.
engine::Text* textOf(engine::SceneObject* object) { return object ? object->component<engine::Text>() : nullptr; }

}  // namespace

// Shifts the network clock by Day days for the challenge's day count; the notices read the clock
// directly and are not shifted.
engine::LocalTime CashOutAwardMarquee::now() const {
    return CashOutGame::TimestampNetwork::instance().getDataTimeNetwork() + std::chrono::days(Day);
}

bool CashOutAwardMarquee::over() const {
    return engine().prefs().getInt(std::string(EngagementKeys::CashOutAwardMarqueeFinish)) == 1;
}

// Relies on the per-day marks that RefreshUI writes, so it has to run after RefreshUI to take in a
// day finished just now.
bool CashOutAwardMarquee::allDaysDone() const {
    for (int day = 0; day < kDays; ++day)
        if (engine().prefs().getInt(EngagementKeys::MarqueeFinish(day)) != 1) return false;
    return true;
}

void CashOutAwardMarquee::Init() {
    if (_isInit) return;
    _isInit = true;
    // A finished challenge gets no listener, rows or button, so messages no longer reach its
    // counters.
    if (over()) return;
    _messages.listen(*this, {{CashOutInfo::CashOutAwardMarqueeAddTarget, &CashOutAwardMarquee::AddTarget}});
    if (_taskParent && _task)
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& row = engine().instantiate(_task, *_taskParent);
            row.setName("_tasks" + std::to_string(i));
            // Rows are stacked downwards at y = 150, 0 and -150.
            row.setLocalPosition({0, 150.0f - 150.0f * static_cast<float>(i), 0});
            _tasks.emplace_back(&row);
        }
    if (_withdrawBtn)
        _withdrawBtn->clicked().add([self = engine::Ref<CashOutAwardMarquee>(this)] {
            if (self) self->Withdraw();
        });
    // RefreshTime sets _index, which RefreshUI needs to pick the day, and RefreshUI may write the
    // last finish mark that allDaysDone then reads.
    RefreshTime();
    RefreshUI();
    _isWithdrawBtn = allDaysDone();
}

void CashOutAwardMarquee::onDestroy() { _messages.clear(); }

void CashOutAwardMarquee::RefreshTime() {
    engine::PreferenceStore& prefs = engine().prefs();
    const std::string key(EngagementKeys::CashOutAwardMarqueeDay);
    const engine::LocalTime current = now();
    // A missing and an unreadable start both come out empty and restart the count at day 0 from
    // now.
    const auto start = prefs.hasKey(key) ? engine::parseDateTime(prefs.getString(key)) : std::nullopt;
    if (!start) {
        if (prefs.hasKey(key)) _log.line("unreadable challenge start, starting again: ", prefs.getString(key));
        _index = 0;
        prefs.setString(key, engine::formatDateTime(current));
        return;
    }
    // A clock set back before the start stays on day 0; it never reopens a finished day.
    _index = std::max(0, static_cast<int>(std::chrono::floor<std::chrono::days>(current - *start).count()));
    // A completed challenge waits for its withdrawal however late the player comes back.
    if (_index >= kDays && !allDaysDone()) End();
}

// Closes a challenge whose time ran out. Callers of RefreshTime have to check afterwards, through
// over() or activeSelf(), whether it ended under them.
void CashOutAwardMarquee::End() {
    object().setActive(false);
    engine().prefs().setInt(std::string(EngagementKeys::CashOutAwardMarqueeFinish), 1);
    sendMessage(CashOutInfo::IsCashOutBool);
}

void CashOutAwardMarquee::RefreshUI() {
    for (const auto& marker : _indexImg)
        if (marker) marker->setActive(false);
    // Past the last day there is no task row to read; the markers stay off and the finish marks
    // are left as they are.
    if (_index >= static_cast<int>(_indexImg.size()) || _index >= kDays) return;
    if (_indexImg[static_cast<size_t>(_index)]) _indexImg[static_cast<size_t>(_index)]->setActive(true);
    // Assumed finished until a row falls short. A task with target 0 counts as done and its row is
    // hidden, so a day may use fewer than three tasks.
    _isFinish = true;
    const engine::PreferenceStore& prefs = engine().prefs();
    for (size_t i = 0; i < _tasks.size() && i < 3; ++i) {
        const taskType& task = _taskTypes[static_cast<size_t>(_index)][i];
        const int count = prefs.getInt(i == 0   ? EngagementKeys::MarqueeLevel(_index)
                                       : i == 1 ? EngagementKeys::MarqueeOpenChest(_index)
                                                : EngagementKeys::MarqueeAD(_index));
        _targetCount = count;
        const bool done = count >= task.target;
        // Comes before the null check, so a destroyed row object still holds the day open while
        // its task is unmet.
        if (!done) _isFinish = false;
        engine::SceneObject* row = _tasks[i].get();
        if (!row) continue;
        row->setActive(task.target != 0);
        if (engine::Text* name = textOf(row->child(0)))
            name->setText(ToolUtil::LanguageMgr::GetValueToKey(task.name, std::to_string(task.target)));
        // The shown count stops at the target: 7 of 5 reads 5/5.
        if (engine::Text* progress = textOf(row->child(1)))
            progress->setText(std::to_string(done ? task.target : count) + "/" + std::to_string(task.target));
        if (engine::SceneObject* holder = row->child(2))
            if (engine::SceneObject* check = holder->child(0)) check->setActive(done);
    }
    // The mark is set here and not taken back, so the day stays finished after _index moves on.
    if (_isFinish) engine().prefs().setInt(EngagementKeys::MarqueeFinish(_index), 1);
}

void CashOutAwardMarquee::AddTarget(const MessageEntity* entity) {
    if (over()) return;
    // The day may have changed since the last message, so it is worked out again before counting;
    // otherwise the step would go to yesterday's counters. This can also end the challenge, hence
    // the second over() check.
    RefreshTime();
    if (over() || _index >= kDays) return;
    const int kind = messageArg(entity, 0, -1);
    std::string counter;
    // Kinds 1 and 2 both feed the AD counter, but kind 2 counts on day 0 alone and kind 1 from day
    // 1 on. Kind 2 on day 3, or a message without a kind, raises nothing.
    if (kind == 0) counter = EngagementKeys::MarqueeLevel(_index);
    else if (kind == 1 && _index >= 1) counter = EngagementKeys::MarqueeAD(_index);
    else if (kind == 2 && _index == 0) counter = EngagementKeys::MarqueeAD(0);
    else if (kind == 3) counter = EngagementKeys::MarqueeOpenChest(_index);
    if (!counter.empty()) engine().prefs().setInt(counter, engine().prefs().getInt(counter) + 1);
    RefreshUI();
    _isWithdrawBtn = allDaysDone();
}

void CashOutAwardMarquee::Withdraw() {
    if (!_isWithdrawBtn || over()) {
        ToolUtil::TipsView::OpenTipsView("Have not reach the goal yet.");
        return;
    }
    const engine::Ref<CashOutAwardMarquee> self(this);
    // The finish flag is written in the callback and not on the click, so opening the view does
    // not by itself use up the withdrawal.
    CashOutInstance::Instance().OpenRecvieView(
        std::string(CashOutCurrency::Currency_BTC), kRewardEvent,
        [self] {
            if (!self) return;
            self->engine().prefs().setInt(std::string(EngagementKeys::CashOutAwardMarqueeFinish), 1);
            self->object().setActive(false);
            sendMessage(CashOutInfo::IsCashOutBool, CashOutManager::CashOutBool);
        },
        {}, true);
}

void CashOutAwardMarquee::onEnable() {
    UITemplate::onEnable();
    // Numbers this opening, so that RequestUsd can tell a late answer from a current one.
    ++_shown;
    MakeNotice();
    RefreshTime();
    if (!object().activeSelf()) return;  // the challenge timed out on this opening
    RefreshUI();
    // Must be read before RequestUsd, whose answer multiplies this balance by the price.
    _myCash = CashOutSmallView::GetCollectCash(std::string(CashOutCurrency::Currency_BTC), kRewardEvent);
    if (_btcText) _btcText->setText(CashOutInstance::ShowCashText(_myCash, 8, 2));
    _isWithdrawBtn = allDaysDone();
    RequestUsd();
}

void CashOutAwardMarquee::onDisable() {
    // This also cancels the delayed removal of notices still on screen, which is why they are
    // destroyed by hand below.
    cancelAllInvokes();
    for (const auto& notice : _notices)
        if (notice) engine().destroy(*notice);
    _notices.clear();
}

void CashOutAwardMarquee::RequestUsd() {
    const int showing = _shown;
    const engine::Ref<CashOutAwardMarquee> self(this);
    price::RequestBtcPrice(engine(), engine().singleton<CashOutLinks>().priceHost, [self, showing](const price::BtcPriceAnswer& answer) {
        // An answer asked for by opening 3 is dropped if opening 4 is showing by then. That
        // opening sent its own request, and two live answers could each start a chain of retries.
        if (!self || self->_shown != showing || !self->object().activeInHierarchy()) return;
        switch (answer.kind) {
            case price::BtcPriceAnswer::Kind::Price:
                if (self->_usdText)
                    self->_usdText->setText("≈" + CashOutInstance::ShowCashText(self->_myCash * answer.priceUsd, 2, 1) +
                                            "USD");
                break;
            case price::BtcPriceAnswer::Kind::NoPrice: self->_log.line("price answer without priceUsd"); break;
            case price::BtcPriceAnswer::Kind::Failure:
                self->_log.line("price request failed: ", answer.error);
                if (self->_usdText) self->_usdText->setText(" ≈ 0 USD");
                // Asks again in 4 seconds, after a failed request but not after an answer without
                // a price. Hiding the panel cancels the wait.
                self->invoke(4, [self] {
                    if (self) self->RequestUsd();
                });
                break;
        }
    });
}

// Shows one notice and schedules the next. The user and the time are drawn at random and the
// amount is fixed text; no withdrawal record is read.
void CashOutAwardMarquee::MakeNotice() {
    if (!_tipsUI || !object().activeInHierarchy()) return;
    engine::Random& random = engine().random();
    const engine::LocalTime when = CashOutGame::TimestampNetwork::instance().getDataTimeNetwork() -
                                   std::chrono::minutes(random.range(0, 6));
    engine::SceneObject& notice = engine().instantiate(_tipsUI, object());
    notice.setLocalPosition(_startPos);
    // Notices destroy themselves, so their dead references are dropped here to keep the list from
    // growing.
    std::erase_if(_notices, [](const engine::Ref<engine::SceneObject>& old) { return !old; });
    _notices.emplace_back(&notice);
    engine::Image* image = notice.component<engine::Image>();
    engine::Text* text = notice.componentInChildren<engine::Text>();
    if (text)
        text->setText(TempEmail(random).UserID + ToolUtil::LanguageMgr::GetValueToKey("Withdrew 0.1BTC in ") +
                      engine::formatDateTime(when));
    if (image) {
        image->setAlpha(0);
        engine::fadeAlpha(*image, 0.5f, _time).boundTo(notice);
    }
    if (text) {
        text->setAlpha(0);
        engine::fadeAlpha(*text, 1, _time).boundTo(notice);
    }
    engine::moveLocal(notice, _endPos, 2 * _time).withEase(engine::Ease::OutQuad).boundTo(notice);
    const engine::Ref<engine::SceneObject> ref(&notice);
    // With _time = 1 a notice fades in during the first second, moves for two, fades out from 1.5
    // and is destroyed at 2. The image and text pointers belong to the notice, so ref is checked
    // before they are used.
    invoke(1.5 * _time, [ref, image, text, t = _time] {
        if (!ref) return;
        if (image) engine::fadeAlpha(*image, 0, 0.5 * t).boundTo(*ref);
        if (text) engine::fadeAlpha(*text, 0, 0.5 * t).boundTo(*ref);
    });
    invoke(2 * _time, [ref] {
        if (ref) ref->engine().destroy(*ref);
    });
    // The pause does not depend on _time, so a new notice may appear while an older one is still
    // moving.
    invoke(random.range(1.0f, 3.5f), [this] { MakeNotice(); });
}

}  // namespace Voltrel::Engagement
