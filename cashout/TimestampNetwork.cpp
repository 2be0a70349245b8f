// Server time plus the time since its answer, measured monotonically (desktop) or on the simulated clock.
#include "cashout/TimestampNetwork.h"

#include "reward/sdk/QivApi.h"
#include "services/ui/DateTimeUtil.h"

namespace Voltrel::CashOutGame {

// Destroying a thread that is still joinable ends the program, so the ticker is joined here too.
// After onDestroy has already done it, this call finds nothing to join.
TimestampNetwork::~TimestampNetwork() { stopTicker(); }

void TimestampNetwork::onStart() { reqTime(); }

void TimestampNetwork::onDestroy() { stopTicker(); }

// This value stays as the server sent it and does not advance; the running time comes from
// getDataTimeNetwork().
std::int64_t TimestampNetwork::getTimestampNetwork() const {
    const std::int64_t held = _timestampNetwork.load();
    return held > 1 ? held : 1;
}

engine::LocalTime TimestampNetwork::getDataTimeNetwork() const {
    if (_timestampNetwork.load() <= 0) return engine::Engine::current().deviceClock().now();
    if (_followsDeviceClock) {
        // The difference may be negative, so a simulated clock set back an hour takes the network
        // time back an hour as well.
        const auto moved = engine::Engine::current().deviceClock().now() - _deviceAtAnswer;
        return engine::LocalTime(std::chrono::seconds(_localAtAnswer)) + moved;
    }
    return engine::LocalTime(std::chrono::seconds(_dateTimeNetwork.load()));
}

void TimestampNetwork::reqTime() {
    if (_timestampNetwork.load() > 0 || _requesting) return;
    _requesting = true;
    // The answer may arrive after this object is gone, so both callbacks test the reference before
    // they touch it.
    engine::Ref<TimestampNetwork> self(this);
    QivNS::QivApi::GetTimestampFromNetwork(
        weak_from_this(),
        [self](std::int64_t seconds) {
            if (self) self->onServerTime(seconds);
        },
        [self](long code, const std::string& message) {
            if (!self) return;
            // Clearing the flag lets a later reqTime() ask again; nothing repeats the request by
            // itself.
            self->_requesting = false;
            self->_log.line("GetTimestampFromNetwork code:", code, " errorMsg:", message);
        });
}

void TimestampNetwork::onServerTime(std::int64_t seconds) {
    _requesting = false;
    // A zero or negative answer is dropped with the request flag already cleared, so the clock
    // stays unanswered and may be asked for again.
    if (seconds <= 0) return;
    const engine::LocalTime local = ToolUtil::DateTimeUtil::GetTime(seconds);
    _localAtAnswer = local.time_since_epoch().count();
    // The date is stored before the timestamp because a positive timestamp is what readers test:
    // whoever sees it finds the date filled in.
    _dateTimeNetwork.store(_localAtAnswer);
    _timestampNetwork.store(seconds);
    engine::Engine& e = engine();
    _followsDeviceClock = e.simulatedClock() != nullptr;
    _deviceAtAnswer = e.deviceClock().now();
    _log.line("GetTimestampFromNetwork timeStr:", engine::formatDateTime(local));
    // _isTime limits the ticker to one start, since assigning to a running std::thread would end
    // the program.
    if (!_isTime && !_followsDeviceClock) startTicker();
    _isTime = true;
}

void TimestampNetwork::startTicker() {
    // Set before the thread exists, so the ticker can read it without a lock.
    _steadyAtAnswer = std::chrono::steady_clock::now();
    _ticker = std::thread([this] {
        std::unique_lock lock(_tickerMutex);
        // A timeout returns false and runs one update; a stop request returns true and ends the
        // loop without waiting out the second.
        while (!_tickerWake.wait_for(lock, std::chrono::seconds(1), [this] { return _tickerStop; })) {
            // Whole seconds since the answer, so a suspended or busy process never lets the clock drift.
            const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
                std::chrono::steady_clock::now() - _steadyAtAnswer);
            _dateTimeNetwork.store(_localAtAnswer + elapsed.count());
        }
    });
}

void TimestampNetwork::stopTicker() {
    {
        // The flag is set under the mutex so the wake-up cannot fall between the ticker's test and
        // its wait. The lock is released before join, because the ticker must take it again to
        // leave the wait. Nothing resets the flag.
        std::lock_guard lock(_tickerMutex);
        _tickerStop = true;
    }
    _tickerWake.notify_all();
    if (_ticker.joinable()) _ticker.join();
}

}  // namespace Voltrel::CashOutGame
