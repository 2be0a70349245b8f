// Frame pacing without vsync: software renderers ignore it, so the loop keeps time itself.
#include "app/desktop/FramePacer.h"

#include <algorithm>

namespace app {

FramePacer::FramePacer(double refreshHz) : _period(1.0 / (refreshHz > 0 ? refreshHz : kDefaultRefresh)) {}

double FramePacer::waitAfterFrame(double spent, std::optional<double> deadline, bool decorating,
                                  double sinceInput) const {
    const bool moving = sinceInput < kAwakeAfterInput || (deadline && *deadline < _period);
    const double longest = decorating && sinceInput < kDrowsyAfter ? kDecorationPeriod : kLongestSleep;
    const double until = moving ? _period : std::clamp(deadline.value_or(longest), _period, longest);
    return std::max(0.0, until - spent);
}

double FramePacer::stepFor(double elapsed, double waited) { return std::min(elapsed, std::max(0.0, waited) + kStallStep); }

}  // namespace app
