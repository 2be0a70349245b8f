// Whether a claimed balance is more than the served configuration can have paid a device.
#pragma once

#include <string>

#include "reward/config/QivConfig.h"

namespace rewardserver {

struct ClaimCheck {
    bool flagged = false;
    double ceiling = 0;  // the most this device can have earned of the currency
    double largestAward = 0;
    long long activeDays = 0;
    long long videos = 0;

    // The client reports its own counters and the transport key ships with every client, so a forged request
    // passes the ledger; this bound is what the reviewer checks before paying:
    //   ceiling = largest single award of the currency × (videos + `awardsPerDay` × active days)
    // where the largest award is the biggest fixed coin or band maximum of its reward events, doubled for
    // events whose video doubles them.
    static ClaimCheck Of(const QivNS::QivConfig& config, const std::string& currency, double claimed,
                         const std::string& achievement, long long awardsPerDay);

    struct Counters {
        long long activeDays = 0, videos = 0;
    };
    // The game's "QIV_active_day" and "QIV_show_ad_number"; missing or unreadable ones count as none.
    static Counters CountersOf(const std::string& achievement);
    // The largest single award of the currency's reward events (all of them, or only `eventName`'s).
    static double LargestAward(const QivNS::QivConfig& config, const std::string& currency,
                               const std::string& eventName = "");
};

}  // namespace rewardserver
