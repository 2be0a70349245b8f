// How long the desktop loop waits between frames: one display refresh while anything moves, a twentieth of a
// second while only decoration moves, up to half a second while the game only waits for a timer or for the
// player, and half a second whatever the timers once the player has been away a while (input ends any wait at
// once). A timer that falls between frames runs in the next one.
#pragma once

#include <optional>

namespace app {

class FramePacer {
public:
    static constexpr double kDefaultRefresh = 60;
    static constexpr double kAwakeAfterInput = 0.5;  // frames keep coming this long after the last input
    static constexpr double kLongestSleep = 0.5;     // per-frame pollers (sound bookkeeping) still run twice a second
    static constexpr double kStallStep = 0.1;         // the longest game step an unplanned stall may become
    static constexpr double kDecorationPeriod = 1.0 / 20;
    static constexpr double kDrowsyAfter = 30;  // seconds without input after which decoration slows to kLongestSleep

    // `refreshHz` of the display; 0 or less when unknown.
    explicit FramePacer(double refreshHz);

    double framePeriod() const { return _period; }
    // Frames come one per display refresh: input came within kAwakeAfterInput or something needed moves now.
    static bool fullRate(std::optional<double> deadline, double sinceInput);
    // Seconds to wait after a frame that took `spent`, given the engine's next deadline (`nextDeadline`), whether
    // decoration moves (`decorating`) and the time since the last input.
    double waitAfterFrame(double spent, std::optional<double> deadline, bool decorating, double sinceInput) const;
    // The game step for `elapsed` real seconds after a wait of `waited`: a planned sleep counts in full, a stall
    // beyond it is clamped.
    static double stepFor(double elapsed, double waited);

private:
    double _period;
};

}  // namespace app
