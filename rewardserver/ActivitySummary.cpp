// Fetch counts are one row per hour (FetchCounts writes them); requests are counted from their own table.
#include "rewardserver/ActivitySummary.h"

#include <map>

namespace rewardserver {

// Builds the summary figures directly from the database, each report inside one transaction.
// Hourly activity merges two queries, requests counted from reviews and fetches from fetch_counts,
// by hour number. Paid totals take approved reviews only.
ActivitySummary::ActivitySummary(SqlDatabase& database, ReviewStore::Seconds now)
    : _database(database), _now(std::move(now)) {}

std::vector<ActivitySummary::Hour> ActivitySummary::PerHour(long long hours) {
    // The current, unfinished hour is included: at hour 1000 with hours = 24, since is 977 and the
    // range is 977 to 1000.
    const long long since = _now() / 3600 - hours + 1;
    std::map<long long, Hour> byHour;
    _database.transact([&](SqlSession& session) {
        for (const SqlRow& row : session.query("SELECT created_at / 3600, COUNT(*) FROM reviews"
                                               " WHERE created_at >= ?1 GROUP BY created_at / 3600",
                                               {since * 3600})) {
            Hour& hour = byHour[row.integer(0)];
            hour.hour = row.integer(0);
            hour.requests = row.integer(1);
        }
        for (const SqlRow& row :
             session.query("SELECT hour, fetches FROM fetch_counts WHERE hour >= ?1", {since})) {
            // Finds the row the first query made, or creates one with zero requests. The map's key
            // order is what returns the hours oldest first.
            Hour& hour = byHour[row.integer(0)];
            hour.hour = row.integer(0);
            hour.fetches = row.integer(1);
        }
    });
    std::vector<Hour> list;
    for (const auto& [key, hour] : byHour) list.push_back(hour);
    return list;
}

std::vector<ActivitySummary::Paid> ActivitySummary::PaidPerCurrency() {
    std::vector<Paid> paid;
    _database.transact([&](SqlSession& session) {
        for (const SqlRow& row :
             session.query("SELECT currency, SUM(item_value), COUNT(*) FROM reviews"
                           " WHERE status = 'approved' GROUP BY currency ORDER BY currency"))
            paid.push_back({row.text(0), row.number(1), row.integer(2)});
    });
    return paid;
}

}  // namespace rewardserver
