// Online time: carried over from storage, counted on every second, stored again when the tracker goes away.
#include "engagement/sign/OnlineOften.h"

#include "engagement/common/EngagementKeys.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"

namespace Voltrel::Engagement {

// Adds up the time online from two parts: _onlineOftenTime, carried over, and the seconds since
// _lastTime on the unscaled engine clock. Tick puts their sum into _orderTime, which
// GetOnlineOftenTime reports, and switches the sign-in hint. Store makes that sum the new carried
// part and moves _lastTime along with it, so calling it twice in a row counts no second twice.
double OnlineOften::Elapsed() const { return engine().time().unscaledTime - _lastTime; }

void OnlineOften::onEnable() {
    _lastTime = engine().time().unscaledTime;
    const engine::PreferenceStore& prefs = engine().prefs();
    // The minutes key stands for all three, since Store writes them and DesInfo deletes them
    // together.
    if (!prefs.hasKey(EngagementKeys::OnlineOftenMinutes)) return;
    _onlineOftenTime = std::chrono::hours{prefs.getInt(EngagementKeys::OnlineOftenHours)} +
                       std::chrono::minutes{prefs.getInt(EngagementKeys::OnlineOftenMinutes)} +
                       Span{prefs.getInt(EngagementKeys::OnlineOftenSeconds)};
    if (_onlineOftenTime < Span{0}) _onlineOftenTime = Span{0};
}

void OnlineOften::onStart() { invokeRepeating(1, 1, [this] { Tick(); }); }

void OnlineOften::Tick() {
    _orderTime = Span{static_cast<long long>(Elapsed())} + _onlineOftenTime;
    const int minutes = static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(_orderTime).count() % 60);
    // At 12 minutes 12 / 5 is 2, so the hint is lit for day indexes 0 and 1.
    if (_signTips) _signTips->setActive(engine().prefs().getInt(EngagementKeys::SignViewDayIndex) < minutes / 5);
    _isOnlineOften = true;
}

// Hidden or destroyed, the time so far is kept: the next showing carries it on.
void OnlineOften::onDisable() { Store(); }
void OnlineOften::onDestroy() { Store(); }
void OnlineOften::onApplicationQuit() { Store(); }
void OnlineOften::onApplicationPause(bool paused) {
    if (paused) Store();
}

void OnlineOften::Store() {
    // Before the first tick, and after DesInfo until the next one, nothing is written, so a reset
    // is not undone by hiding the tracker.
    if (!_isOnlineOften) return;
    Tick();
    _onlineOftenTime = _orderTime;
    _lastTime = engine().time().unscaledTime;
    const auto total = _orderTime.count();
    engine::PreferenceStore& prefs = engine().prefs();
    // 3725 seconds are stored as 5 seconds, 2 minutes and 1 hour.
    prefs.setInt(EngagementKeys::OnlineOftenSeconds, static_cast<int>(total % 60));
    prefs.setInt(EngagementKeys::OnlineOftenMinutes, static_cast<int>(total / 60 % 60));
    prefs.setInt(EngagementKeys::OnlineOftenHours, static_cast<int>(total / 3600));
}

void OnlineOften::DesInfo() {
    engine::PreferenceStore& prefs = engine().prefs();
    prefs.deleteKey(EngagementKeys::OnlineOftenMinutes);
    prefs.deleteKey(EngagementKeys::OnlineOftenSeconds);
    prefs.deleteKey(EngagementKeys::OnlineOftenHours);
    _onlineOftenTime = Span{0};
    _orderTime = Span{0};
    _lastTime = engine().time().unscaledTime;
    _isOnlineOften = false;
}

}  // namespace Voltrel::Engagement
