// The stored state of one redeem tier (currency, index): its stamp, request flag, queue start and queue count,
// and the network clock every deadline is read against.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DeviceClock.h"

namespace engine {
class PreferenceStore;
}

namespace Voltrel::CashOut {

class TierState {
public:
    static constexpr std::string_view kQueue = "10";
    static constexpr std::string_view kQueueComplete = "9";
    static constexpr std::string_view kRedeemed = "1";
    static constexpr std::string_view kRetired = "2";
    static constexpr int kRequestSent = 2;
    static constexpr int kConditionsMet = 1;
    static constexpr int kQueueVideos = 80;

    TierState(engine::PreferenceStore& prefs, std::string currency, int index);

    const std::string& currency() const { return _currency; }
    int index() const { return _index; }
    // Currency followed by the index: the name a count-down and its counter are keyed by.
    std::string k() const { return _currency + std::to_string(_index); }

    std::optional<std::string> stamp() const;
    void setStamp(std::string_view value);
    void deleteStamp();
    bool stampIs(std::string_view marker) const;
    // A stamp longer than the markers, that is a phase-one start; whether it reads as a date-time or not.
    bool hasDateStamp() const;
    // The phase-one start; none for an absent stamp, a marker or a stamp that is not a date-time.
    std::optional<engine::LocalTime> stampTime() const;

    std::optional<int> request() const;
    void setRequest(int value);
    // Also lets the tier's redeem request go (releaseRequestId); true as that does.
    bool deleteRequest();

    // The reward module's id of the request the tier holds.
    std::optional<std::string> requestId() const;
    void setRequestId(std::string_view id);
    // The tier no longer holds its request: the reward module withdraws it on the server, and a request that
    // never had an answer ends with the failure tip: true then.
    bool releaseRequestId();
    // Forgets the request id without withdrawing anything (the server's decision is final).
    void forgetRequestId();

    std::optional<engine::LocalTime> queueStart() const;
    void setQueueStart(engine::LocalTime start);
    std::optional<int> queueCount() const;
    void setQueueCount(int count);
    // Back to idle from the queue: stamp, queue start, count and request flag.
    void clearQueue();

    // Completion time stored for retirement.
    std::optional<engine::LocalTime> reviewTime() const;
    void setReviewTime(engine::LocalTime time);

    // Videos counted for the phase that began at `stamp`.
    static int videos(std::string_view stamp);
    // "now" of every redeem deadline: the network clock.
    static engine::LocalTime now();

private:
    engine::PreferenceStore& _prefs;
    std::string _currency;
    int _index;
};

}  // namespace Voltrel::CashOut
