// The server's own checks of a redeem request against what it knows of the device and the served configuration.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "rewardserver/ReviewStore.h"
#include "reward/config/QivConfig.h"

namespace rewardserver {

// The game's counters and balance come from the client and the transport key ships with every copy, so these
// checks compare a request with the server's own record instead: the device's previous request, the tiers
// actually served, other devices paid to the same address, and how often the device asks.
class DeviceChecks {
  public:
    struct Settings {
        long long awardsPerDay = 200;      // awards without a video per active day (as the claim flag)
        double shortestVideoSeconds = 15;  // no rewarded video pays sooner than this
        long long requestsPerHour = 6;     // more requests of one device in an hour are flagged
        double refuseFactor = 0;           // refuse outright beyond this many times the ceiling; 0: never
        long long tierWindowSeconds = 0;   // tiers of versions served this long ago still count; 0: every version
    };

    // The flag names, as the console shows them and the API lists them.
    static constexpr const char* earningsFlag = "earnings";
    static constexpr const char* activeDayFlag = "active_day";
    static constexpr const char* sharedPayoutFlag = "shared_payout";
    static constexpr const char* requestRateFlag = "request_rate";
    static constexpr const char* claimFlag = "claim_ceiling";
    // The refusals, as the game receives them in "msg".
    static constexpr const char* unknownItem = "the item is not a tier the server offers";
    static constexpr const char* beyondCeiling = "the balance is more than the configuration can have paid";

    explicit DeviceChecks(Settings settings) : _settings(settings) {}

    ReviewStore::Screened operator()(SqlSession& session, const ReviewStore::Request& request,
                                     long long now) const;

  private:
    // The configurations served within the tier window, newest first (the one served now leads), parsed once
    // per version. Read through the request's session: a second connection could wait on the first.
    std::vector<std::shared_ptr<const QivNS::QivConfig>> recentConfigs(SqlSession& session, long long now) const;
    std::shared_ptr<const QivNS::QivConfig> parsed(SqlSession& session, long long version) const;

    Settings _settings;
    mutable std::mutex _mutex;
    mutable std::map<long long, std::shared_ptr<const QivNS::QivConfig>> _parsed;
};

}  // namespace rewardserver
