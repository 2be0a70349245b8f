// Frame pacing without vsync: software renderers ignore it, so the loop keeps time itself.
#include "app/desktop/FramePacer.h"

#include <algorithm>

namespace app {

FramePacer::FramePacer(double refreshHz) : _period(1.0 / (refreshHz > 0 ? refreshHz : kDefaultRefresh)) {}

double FramePacer::waitAfterFrame(double spent, std::optional<double> deadline, bool decorating,
                                  double sinceInput) const {
    double until = kLongestSleep;
    if (fullRate(deadline, sinceInput)) until = _period;
    // Timers due meanwhile run in the next frame that comes, on a game step that covers them.
    else if (sinceInput >= kDrowsyAfter) until = kLongestSleep;
    else if (decorating) until = kDecorationPeriod;
    else until = std::clamp(deadline.value_or(kLongestSleep), _period, kLongestSleep);
    return std::max(0.0, until - spent);
}

bool FramePacer::fullRate(std::optional<double> deadline, double sinceInput) {
    return sinceInput < kAwakeAfterInput || (deadline && *deadline <= 0);
}

double FramePacer::stepFor(double elapsed, double waited) { return std::min(elapsed, std::max(0.0, waited) + kStallStep); }

}  // namespace app
