// Date-time text and the two device clocks.
#include "engine/core/DeviceClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace engine {

// Converts between local times and fixed-width text, and supplies the time from the system or from
// a simulated clock. A LocalTime holds wall-clock digits counted as if they were UTC, so
// formatting and parsing apply no time zone. The simulated clock counts nanoseconds inside and
// reports whole seconds.
std::string formatDateTime(LocalTime time) {
    const auto days = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{days};
    const std::chrono::hh_mm_ss clock{time - days};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<LocalTime> parseDateTime(std::string_view text) {
    if (text.size() != 19) return std::nullopt;
    int year, month, day, hour, minute, second;
    char tail;
    const std::string copy(text);
    // Exactly six conversions must succeed; a seventh means characters were left after the
    // seconds.
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second,
                    &tail) != 6)
        return std::nullopt;
    // sscanf skips blanks and takes shorter numbers, so "2024-1-02  03:04:05" gets this far with
    // 19 characters; the fixed separator positions reject it.
    if (copy[4] != '-' || copy[7] != '-' || copy[10] != ' ' || copy[13] != ':' || copy[16] != ':')
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // The calendar check refuses days such as 2023-02-29, which the field widths let through.
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    return std::chrono::sys_days{date} + std::chrono::hours{hour} + std::chrono::minutes{minute} +
           std::chrono::seconds{second};
}

LocalTime SystemDeviceClock::now() const {
    const std::time_t utc = std::time(nullptr);
    std::tm local{};
    localtime_r(&utc, &local);
    // The offset is in seconds east of UTC: at UTC+2 it adds 7200, giving the local wall-clock
    // reading.
    return LocalTime{std::chrono::seconds{utc + local.tm_gmtoff}};
}

std::chrono::sys_seconds SystemDeviceClock::utcNow() const {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

SimulatedDeviceClock::SimulatedDeviceClock(LocalTime start)
    : _sinceEpoch(std::clamp(start, kEarliest, kLatest).time_since_epoch()) {}

LocalTime SimulatedDeviceClock::now() const {
    return LocalTime{std::chrono::floor<std::chrono::seconds>(_sinceEpoch)};
}

bool SimulatedDeviceClock::set(LocalTime time) {
    // Out-of-range times are refused and the clock stays put, whereas the constructor clamps them.
    if (time < kEarliest || time > kLatest) return false;
    _sinceEpoch = time.time_since_epoch();
    return true;
}

// A frame of 1/60 s adds 16,666,667 ns, so sixty make 1,000,000,020; cut down instead, they would
// total 999,999,960 and now() would still show the old second.
bool SimulatedDeviceClock::advance(double seconds) {
    // Checked in seconds first: a huge step must not reach the nanosecond conversion.
    const double target = std::chrono::duration<double>(_sinceEpoch).count() + seconds;
    const auto bound = [](LocalTime time) { return static_cast<double>(time.time_since_epoch().count()); };
    // The upper bound allows the whole last second, because now() rounds down to kLatest within
    // it. Negative steps pass as long as they stay in range.
    if (!std::isfinite(seconds) || target < bound(kEarliest) || target >= bound(kLatest) + 1) return false;
    // Rounding each step up to the nanosecond keeps sixty frames of 1/60 s at least one whole second.
    _sinceEpoch += std::chrono::nanoseconds(static_cast<std::int64_t>(std::ceil(seconds * 1e9)));
    return true;
}

}  // namespace engine
