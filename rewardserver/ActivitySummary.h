// What the summary page shows: requests and configuration fetches per hour, and the value paid per currency.
#pragma once

#include <string>
#include <vector>

#include "rewardserver/ReviewStore.h"

namespace rewardserver {

class ActivitySummary {
  public:
    struct Hour {
        long long hour = 0;  // hours since 1970
        long long requests = 0;
        long long fetches = 0;
    };
    struct Paid {
        std::string currency;
        double value = 0;
        long long requests = 0;
    };

    ActivitySummary(SqlDatabase& database, ReviewStore::Seconds now);

    // The last `hours` hours that had any activity, oldest first.
    std::vector<Hour> PerHour(long long hours);
    std::vector<Paid> PaidPerCurrency();

  private:
    SqlDatabase& _database;
    ReviewStore::Seconds _now;
};

}  // namespace rewardserver
