// The device's local date-time, separate from game time: real on desktop, simulated in headless runs.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Local wall-clock time without a zone; every date the game stores is written from this.
using LocalTime = std::chrono::sys_seconds;

// "yyyy-MM-dd HH:mm:ss"
std::string formatDateTime(LocalTime time);
// nullopt for anything that is not a valid "yyyy-MM-dd HH:mm:ss".
std::optional<LocalTime> parseDateTime(std::string_view text);

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual LocalTime now() const = 0;
    // The same instant as UTC seconds since the epoch, for rules that count elapsed time across zones.
    virtual std::chrono::sys_seconds utcNow() const = 0;
    // Called by the frame loop with the real length of a frame; only a simulated clock uses it.
    virtual void onFrame(double /*seconds*/) {}
};

class SystemDeviceClock final : public DeviceClock {
public:
    LocalTime now() const override;
    std::chrono::sys_seconds utcNow() const override;
};

// Moves with the frames it is handed and can be set or jumped, so tests cross midnight in milliseconds.
// It holds dates from kEarliest to kLatest, well inside what its nanosecond count can represent.
class SimulatedDeviceClock final : public DeviceClock {
public:
    static constexpr LocalTime kEarliest{std::chrono::sys_days{std::chrono::year{1970} / 1 / 1}};
    static constexpr LocalTime kLatest{std::chrono::sys_days{std::chrono::year{2199} / 12 / 31} +
                                       std::chrono::seconds{24 * 3600 - 1}};

    explicit SimulatedDeviceClock(LocalTime start);  // clamped into the range
    LocalTime now() const override;
    // A simulated device lives in UTC: its local time is its UTC time.
    std::chrono::sys_seconds utcNow() const override { return now(); }
    void onFrame(double seconds) override { advance(seconds); }
    // Both refuse (false, clock unchanged) a time outside the range or a step that is not a finite number.
    bool set(LocalTime time);
    bool advance(double seconds);

private:
    // Whole nanoseconds: a double of seconds since 1970 loses whole frames' worth of rounding within minutes.
    std::chrono::nanoseconds _sinceEpoch;
};

}  // namespace engine
