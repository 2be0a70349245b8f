// Three-day count-down label.
#include "services/counters/TimeReciprocal.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"

namespace ToolUtil {

namespace {

// Counts down to an end time stored as text under a preference key, so the count goes on across
// runs. Starting without a key saves a new end time; enabling reads it back and sets the running
// flag, after which each update refreshes the label until the time is reached and TimeFinish() is
// called once.
constexpr std::chrono::hours kThreeDays{72};

}  // namespace

std::string TimeReciprocal::remainingText(std::chrono::seconds left) {
    // Each cast truncates, and the remainder passes on: 255909 s gives 71 h, then 5 m, then 9 s.
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(left);
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(left - hours);
    const auto seconds = left - hours - minutes;
    return std::to_string(hours.count()) + "h" + std::to_string(minutes.count()) + "m" + std::to_string(seconds.count()) + "s";
}

void TimeReciprocal::onStart() {
    if (!engine().prefs().hasKey(_timeReciprocalKey)) SetNewStartTime();
}

void TimeReciprocal::SetNewStartTime() {
    _orgTime = engine().deviceClock().now() + kThreeDays;
    engine().prefs().setString(_timeReciprocalKey, engine::formatDateTime(_orgTime));
    // Reads the saved text back, which also sets _isTime.
    onEnable();
}

void TimeReciprocal::onEnable() {
    auto& prefs = engine().prefs();
    if (!prefs.hasKey(_timeReciprocalKey)) return;
    const auto stored = engine::parseDateTime(prefs.getString(_timeReciprocalKey));
    if (!stored) {
        // An unreadable end time counts as none: the count-down starts afresh when the component starts.
        _log.line("stored end time under \"", _timeReciprocalKey, "\" is not a date-time; starting a new count-down");
        prefs.deleteKey(_timeReciprocalKey);
        return;
    }
    _orgTime = *stored;
    _isTime = true;
}

void TimeReciprocal::AddTime() { _orgTime += kThreeDays; }

void TimeReciprocal::onUpdate(double) {
    if (!_isTime) return;
    _nowTime = engine().deviceClock().now();
    if (_nowTime < _orgTime) {
        _valueDateTime = _orgTime - _nowTime;
        if (_nowTimeText) _nowTimeText->setText(remainingText(_valueDateTime));
        return;
    }
    if (_nowTimeText) _nowTimeText->setText("00h00m00s");
    // Cleared before TimeFinish(), so an override can call SetNewStartTime() without its new run
    // being switched off.
    _isTime = false;
    TimeFinish();
}

}  // namespace ToolUtil
