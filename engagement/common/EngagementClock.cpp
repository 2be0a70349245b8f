// Network time and calendar days for the engagement features.
#include "engagement/common/EngagementClock.h"

#include "cashout/TimestampNetwork.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace Voltrel::Engagement {

// Supplies network time, counts date changes between two times and reads stored dates back.
engine::LocalTime EngagementClock::Now() { return CashOutGame::TimestampNetwork::instance().getDataTimeNetwork(); }

int EngagementClock::DayDifference(engine::LocalTime from, engine::LocalTime to) {
    // Both times are cut to midnight first, so 23:50 to 00:10 the next day counts as 1 although
    // only 20 minutes passed.
    const auto days = std::chrono::floor<std::chrono::days>(to) - std::chrono::floor<std::chrono::days>(from);
    return static_cast<int>(days.count());
}

std::optional<engine::LocalTime> EngagementClock::Stored(const engine::PreferenceStore& prefs, std::string_view key) {
    if (!prefs.hasKey(key)) return std::nullopt;
    const std::string text = prefs.getString(key);
    auto time = engine::parseDateTime(text);
    // An unreadable text leaves time empty, which callers can't tell from a missing key; only this
    // case is logged.
    if (!time) {
        static const engine::Logger log{"EngagementClock"};
        log.line("unreadable date under ", key, ": \"", text, "\", treated as absent");
    }
    return time;
}

}  // namespace Voltrel::Engagement
