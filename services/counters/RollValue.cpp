// Value roller and the money format it shows.
#include "services/counters/RollValue.h"

#include "engine/runtime/FrameDemand.h"

#include <cmath>
#include <cstdio>

#include "engine/runtime/Engine.h"

namespace ToolUtil {

// Glides money labels from the shown value to a new end value by linear interpolation over game
// time. Adding a value records start, end and time; onUpdate() then advances each rolling label
// and keeps frames coming until both are done. The formatter ignores its second and third
// parameters, and its units switch late: with hasRadix, 250000 gives "25.00万", while 5e8 still
// gives "50000.00万".
std::string RollValue::formatMoney(double num, int, bool, bool hasRadix) {
    double magnitude = std::fabs(num);
    std::string unit;
    if (hasRadix && magnitude >= 1e9) {
        magnitude /= 1e8;
        unit = "亿";
    } else if (hasRadix && magnitude >= 1e5) {
        magnitude /= 1e4;
        unit = "万";
    }
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", magnitude);
    return (num < 0 ? "-" : "") + std::string(digits) + unit;
}

double RollValue::nowMs() const { return engine().time().time * 1000.0; }

void RollValue::onStart() { addValueTo(tagDate0, 100, true, 1000); }

void RollValue::addValueTo(tagDate& tag, double value, bool isRoll, double duration) {
    addValue(tag, value - tag.endValue, isRoll, duration);
}

void RollValue::addValue(tagDate& tag, double value, bool isRoll, double duration) {
    if (!isRoll) return;
    // A roll interrupted midway goes on from the value on screen while the end accumulates:
    // showing 40 of 100, adding 50 rolls from 40 to 150.
    tag.startValue = tag.isRolling ? tag.tempValue : tag.endValue;
    tag.endValue += value;
    tag.isRolling = true;
    holdFrames(true);
    tag.startTime = nowMs();
    // The duration is shared by both labels and kept for later rolls; zero or less leaves it
    // unchanged.
    if (duration > 0) rollDuration = duration;
}

void RollValue::setValue(double value, tagDate& tag) {
    tag.isRolling = false;
    tag.startValue = tag.tempValue = tag.endValue = value;
    show(tag, value);
}

void RollValue::setRollDuration(double duration) {
    if (duration > 0) rollDuration = duration;
}

void RollValue::SetAllStartvalue() { tagDate0.startValue = tagDate0.tempValue = tagDate0.endValue = 0; }

void RollValue::show(tagDate& tag, double value) const {
    if (tag.label) tag.label->setText(prefix + formatMoney(value) + suffix);
}

void RollValue::timerFunction(tagDate& tag) {
    // A duration of zero or less finishes at once and avoids the division. Otherwise, 250 ms into
    // 1000 ms from 40 to 150 shows 67.5.
    const double fraction = rollDuration > 0 ? (nowMs() - tag.startTime) / rollDuration : 1.0;
    if (fraction >= 1) {
        tag.isRolling = false;
        // The finished value is where the next roll starts from.
        tag.startValue = tag.tempValue = tag.endValue;
        show(tag, tag.endValue);
        return;
    }
    tag.tempValue = tag.startValue + fraction * (tag.endValue - tag.startValue);
    show(tag, tag.tempValue);
}

void RollValue::onUpdate(double) {
    for (tagDate* tag : {&tagDate0, &tagDate1})
        if (tag->isRolling) timerFunction(*tag);
    holdFrames(tagDate0.isRolling || tagDate1.isRolling);
}

// A rolling number changes every frame: the desktop loop must not sleep through it.
void RollValue::holdFrames(bool hold) {
    // Acts only on a change, so this component's holds and releases on the shared FrameDemand stay
    // paired.
    if (hold == _holdingFrames) return;
    _holdingFrames = hold;
    auto& demand = engine().singleton<engine::FrameDemand>();
    if (hold) demand.hold();
    else demand.release();
}

}  // namespace ToolUtil
