// Counting is an index lookup and a relaxed add; the text is built only when scraped.
#include "rewardserver/ServerMetrics.h"

#include <algorithm>
#include <cstdio>

namespace rewardserver {
namespace {

// Keeps monitoring counts in fixed arrays of atomics and turns them into text on request. Each
// counting call maps its path, status or flag to an array slot, with unknown values sharing a
// spare one, and adds there; Exposition walks the same arrays and turns slots back into labels, so
// both sides must agree on the slot order. No lock is taken. Relaxed order is enough because no
// counter guards other data, but a scrape may see one counter of a request raised and another not
// yet.
constexpr auto relaxed = std::memory_order_relaxed;

// A label value as the text format needs it: backslash, quote and line feed escaped.
std::string labelText(std::string_view value) {
    std::string out;
    for (const char c : value) {
        // A backslash or quote gets its escape here and is itself appended below. A line feed
        // skips that append, since the raw character would end the sample line.
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// Seventeen significant digits let a reader recover the exact double, at the price of labels such
// as 0.10000000000000001 for 0.1. The longest result, with sign and exponent, is 24 characters, so
// it fits the buffer.
std::string numberText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

void family(std::string& out, const char* name, const char* type, const char* help) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n";
}

// "/requests/R-1/approve" counts as "/requests/{id}/approve": one series per route, whatever the id.
std::string_view consoleRouteOf(std::string_view path) {
    constexpr std::string_view requests = "/requests/", candidate = "/config/candidate/";
    // A bare prefix without an id is passed through unchanged and then matches no listed route. A
    // result may be a view into the caller's path, so it must not outlive it.
    if (path.starts_with(candidate) && path.size() > candidate.size()) return "/config/candidate/{digest}";
    if (!path.starts_with(requests) || path.size() == requests.size()) return path;
    const std::string_view rest = path.substr(requests.size());
    // For "/requests/R-1/approve" the rest is "R-1/approve" and the slash is at 3. Everything from
    // that slash on must match, so "/approve/x" is "other".
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return "/requests/{id}";
    if (rest.substr(slash) == "/approve") return "/requests/{id}/approve";
    if (rest.substr(slash) == "/reject") return "/requests/{id}/reject";
    return "other";
}

}  // namespace

// Game routes take slots 0 to 6, the game's "other" 7, and the console's routes 8 to 27.
// "/config", at 5 in its own list, thus gets 7 + 1 + 5 = 13.
size_t ServerMetrics::routeOf(Port port, std::string_view path) {
    if (port == Port::game) {
        const auto it = std::find(gameRoutes.begin(), gameRoutes.end(), path);
        return static_cast<size_t>(it - gameRoutes.begin());  // gameRoutes.size(): the game's "other"
    }
    const std::string_view route = consoleRouteOf(path);
    const auto it = std::find(consoleRoutes.begin(), consoleRoutes.end(), route);
    const size_t index = it == consoleRoutes.end() ? consoleRoutes.size() - 1
                                                   : static_cast<size_t>(it - consoleRoutes.begin());
    return gameRoutes.size() + 1 + index;
}

size_t ServerMetrics::statusOf(int status) {
    // The search leaves out the closing 0, so a miss stops exactly on that entry: 404 gives slot
    // 5, an unlisted 502 gives 15.
    const auto it = std::find(statuses.begin(), statuses.end() - 1, status);
    return static_cast<size_t>(it - statuses.begin());
}

void ServerMetrics::CountRequest(Port port, std::string_view path, int status, double milliseconds) {
    const size_t route = routeOf(port, path);
    _requests[route][statusOf(status)].fetch_add(1, relaxed);
    Latency& latency = _latency[route];
    // A negative time becomes 0, because converting a negative double to the unsigned sum below
    // would be undefined.
    const double seconds = std::max(0.0, milliseconds) / 1000;
    // Finds the first bound not below the time, so a bound includes its own value, as "le"
    // requires: 7 ms goes to the 0.01 bucket. Above 5 seconds no bucket is raised and only the
    // count shows the request.
    const auto bucket = std::lower_bound(bucketBounds.begin(), bucketBounds.end(), seconds);
    if (bucket != bucketBounds.end())
        latency.buckets[static_cast<size_t>(bucket - bucketBounds.begin())].fetch_add(1, relaxed);
    latency.count.fetch_add(1, relaxed);
    // Whole microseconds keep the sum an integer that can be added atomically; 250 ms adds 250000,
    // and any fraction is dropped.
    latency.sumMicroseconds.fetch_add(static_cast<uint64_t>(seconds * 1e6), relaxed);
}

void ServerMetrics::CountDecision(Decision decision) {
    _decisions[decision == Decision::approved ? 0 : 1].fetch_add(1, relaxed);
}

void ServerMetrics::CountFlag(std::string_view flag) {
    // An unlisted flag yields flags.size(), which is the extra last slot.
    const auto it = std::find(flags.begin(), flags.end(), flag);
    _flags[static_cast<size_t>(it - flags.begin())].fetch_add(1, relaxed);
}

void ServerMetrics::CountDatabaseError() {
    _databaseErrors.fetch_add(1, relaxed);
}

void ServerMetrics::CountRefusedUnread(Port port) {
    _refusedUnread[port == Port::game ? 0 : 1].fetch_add(1, relaxed);
}

std::string ServerMetrics::Exposition(const std::optional<std::vector<Pending>>& pending,
                                      long long now) const {
    std::string out;
    // The reverse of routeOf: slots up to and including gameRoutes.size() belong to the game, and
    // the console's start one later.
    const auto routeLabels = [](size_t route) {
        const bool game = route <= gameRoutes.size();
        const char* path = route < gameRoutes.size()    ? gameRoutes[route]
                           : route == gameRoutes.size() ? "other"
                                                        : consoleRoutes[route - gameRoutes.size() - 1];
        return std::string("port=\"") + (game ? "game" : "console") + "\",path=\"" + path + "\"";
    };

    family(out, "brixel_reward_requests_total", "counter", "Requests answered, by port, route and status.");
    // Combinations that never occurred are left out, so a series first appears with its first
    // request.
    for (size_t route = 0; route < routeCount; ++route)
        for (size_t status = 0; status < statuses.size(); ++status)
            if (const uint64_t count = _requests[route][status].load(relaxed))
                out += "brixel_reward_requests_total{" + routeLabels(route) + ",status=\"" +
                       (statuses[status] ? std::to_string(statuses[status]) : std::string("other")) + "\"} " +
                       std::to_string(count) + "\n";

    family(out, "brixel_reward_request_duration_seconds", "histogram",
           "Time from taking up a connection to the end of its answer, by port and route.");
    for (size_t route = 0; route < routeCount; ++route) {
        const Latency& latency = _latency[route];
        const uint64_t count = latency.count.load(relaxed);
        if (count == 0) continue;
        const std::string labels = routeLabels(route);
        // Running total that makes the buckets cumulative. With three requests of 2 ms and one of
        // 7 s, the 0.001 line says 0, the lines from 0.0025 to 5 say 3, and +Inf says 4.
        uint64_t below = 0;
        for (size_t b = 0; b < bucketBounds.size(); ++b) {
            below += latency.buckets[b].load(relaxed);
            out += "brixel_reward_request_duration_seconds_bucket{" + labels + ",le=\"" +
                   numberText(bucketBounds[b]) + "\"} " + std::to_string(below) + "\n";
        }
        // Read apart from the buckets, so the total may run ahead of them while requests are counted.
        out += "brixel_reward_request_duration_seconds_bucket{" + labels + ",le=\"+Inf\"} " +
               std::to_string(std::max(count, below)) + "\n";
        out += "brixel_reward_request_duration_seconds_sum{" + labels + "} " +
               numberText(static_cast<double>(latency.sumMicroseconds.load(relaxed)) / 1e6) + "\n";
        out += "brixel_reward_request_duration_seconds_count{" + labels + "} " +
               std::to_string(std::max(count, below)) + "\n";
    }

    // Without figures these families are missing altogether, so a failed read can't pass for an
    // empty queue. An empty list still writes the headers and an age of 0.
    if (pending) {
        family(out, "brixel_reward_pending_requests", "gauge",
               "Redeem requests waiting for a decision, by currency.");
        for (const Pending& p : *pending)
            out += "brixel_reward_pending_requests{currency=\"" + labelText(p.currency) + "\"} " +
                   std::to_string(p.count) + "\n";
        family(out, "brixel_reward_pending_value", "gauge",
               "Value of the redeem requests waiting for a decision, in each currency's unit.");
        for (const Pending& p : *pending)
            out += "brixel_reward_pending_value{currency=\"" + labelText(p.currency) + "\"} " +
                   numberText(p.value) + "\n";
        long long oldest = 0;
        // Starting from 0 keeps the age from going negative when a creation time lies ahead of
        // `now`; both must be in seconds.
        for (const Pending& p : *pending) oldest = std::max(oldest, now - p.oldestCreatedAt);
        family(out, "brixel_reward_oldest_pending_age_seconds", "gauge",
               "Age of the oldest redeem request waiting for a decision (0: none waits).");
        out += "brixel_reward_oldest_pending_age_seconds " + std::to_string(oldest) + "\n";
    }

    family(out, "brixel_reward_decisions_total", "counter", "Decisions taken in this process's console.");
    out += "brixel_reward_decisions_total{decision=\"approved\"} " +
           std::to_string(_decisions[0].load(relaxed)) + "\n";
    out += "brixel_reward_decisions_total{decision=\"rejected\"} " +
           std::to_string(_decisions[1].load(relaxed)) + "\n";

    family(out, "brixel_reward_flags_total", "counter",
           "Flags the server's checks raised on accepted requests.");
    // Runs one past the names to reach the slot for unlisted flags. Zeros are written too, unlike
    // in the request counts.
    for (size_t f = 0; f <= flags.size(); ++f)
        out += std::string("brixel_reward_flags_total{flag=\"") + (f < flags.size() ? flags[f] : "other") +
               "\"} " + std::to_string(_flags[f].load(relaxed)) + "\n";

    family(
        out, "brixel_reward_database_errors_total", "counter",
        "Database failures met by requests (answered 503 or 500) and by scrapes (pending figures left out).");
    out += "brixel_reward_database_errors_total " + std::to_string(_databaseErrors.load(relaxed)) + "\n";

    family(out, "brixel_reward_connections_refused_total", "counter",
           "Connections answered 503 before their request was read: too many waiting, or too many of one "
           "address.");
    out += "brixel_reward_connections_refused_total{port=\"game\"} " +
           std::to_string(_refusedUnread[0].load(relaxed)) + "\n";
    out += "brixel_reward_connections_refused_total{port=\"console\"} " +
           std::to_string(_refusedUnread[1].load(relaxed)) + "\n";
    return out;
}

}  // namespace rewardserver
