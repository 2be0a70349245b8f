// The network clock: the reward server's time, counted on from its answer; every date of the cash-out layer.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "services/messaging/SingletonMono.h"

namespace Voltrel::CashOutGame {

class TimestampNetwork : public Voltrel::SingletonMono<TimestampNetwork> {
public:
    ~TimestampNetwork() override;

    // The held server timestamp when above 1, else 1.
    std::int64_t getTimestampNetwork() const;
    // The network time once a server answer has arrived, else the device's local time.
    engine::LocalTime getDataTimeNetwork() const;
    // Asks the reward module for the server time unless an answer is held or a request is out.
    void reqTime();
    bool hasServerTime() const { return _timestampNetwork.load() > 0; }

    static TimestampNetwork& instance() { return Instance(); }

protected:
    void onStart() override;
    void onDestroy() override;

private:
    void onServerTime(std::int64_t seconds);
    void startTicker();
    void stopTicker();

    std::atomic<std::int64_t> _timestampNetwork{0};
    // Local date-time of the network clock, as seconds since 1970, advanced by the ticker off the main thread.
    std::atomic<std::int64_t> _dateTimeNetwork{0};
    bool _requesting = false;
    bool _isTime = false;
    // Headless: the device clock at the answer, so the network time follows the simulated clock both ways.
    bool _followsDeviceClock = false;
    engine::LocalTime _deviceAtAnswer{};
    std::int64_t _localAtAnswer = 0;
    std::chrono::steady_clock::time_point _steadyAtAnswer{};

    std::thread _ticker;
    std::mutex _tickerMutex;
    std::condition_variable _tickerWake;
    bool _tickerStop = false;
    engine::Logger _log{"<Voltrel>  TimestampNetwork"};
};

}  // namespace Voltrel::CashOutGame
