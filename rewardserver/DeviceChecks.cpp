// Every check reads the database through the request's own transaction, so overlapping requests see each other.
#include "rewardserver/DeviceChecks.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "rewardserver/ClaimCheck.h"
#include "reward/store/QivNumberText.h"

namespace rewardserver {
namespace {

// Screens one redeem request against stored review rows and the configurations that were served.
// The operator first loads those configurations, newest first, and uses them to find the requested
// tier and to work out what the balance can have reached. It then compares the request with the
// device's previous one in the same currency, with other devices using the same payout address,
// and with the last hour's request count. A refusal returns at once and drops the flags gathered
// so far; other findings add up as flags. Parsed configurations are shared between calls in a map
// guarded by a mutex. The current request must not be stored yet when this runs.
constexpr double slack = 1e-9;

std::string text(double value) {
    return QivNS::FormatDouble(value);
}

// The tolerance is absolute, so values that differ only by floating-point rounding count as equal:
// 0.1 + 0.2 matches 0.3.
bool same(double a, double b) {
    return std::fabs(a - b) <= slack;
}

// The tier the request names, in the newest served configuration that has it.
const QivNS::QivItem* tierOf(const std::vector<std::shared_ptr<const QivNS::QivConfig>>& configs,
                             const ReviewStore::Request& request) {
    // The first match wins, so when several versions hold the same tier the newest one's
    // conditions apply. The returned pointer points into a config owned by the list, so the caller
    // must keep the list alive while using it.
    for (const auto& config : configs)
        if (const auto* items = config->GetAllItems(request.currency))
            for (const auto& item : *items)
                if (item.name == request.itemName && same(item.value, request.itemValue)) return &item;
    return nullptr;
}

// A bitcoin exchange redeems PayPal tier 3 + i and credits the bitcoin award "ExBT" + i.
double exchangeCredit(const QivNS::QivConfig& config, const std::string& itemName, double itemValue) {
    // Only this one config is searched. An exchange of a tier it no longer holds yields 0, so
    // nothing is deducted for it. The tier at index 5, for example, gives the largest award of
    // "ExBT2".
    const auto* tiers = config.GetAllItems("PayPal");
    if (!tiers) return 0;
    for (size_t tier = 3; tier < tiers->size(); ++tier)
        if ((*tiers)[tier].name == itemName && same((*tiers)[tier].value, itemValue))
            return ClaimCheck::LargestAward(config, "BTC", "ExBT" + std::to_string(tier - 3));
    return 0;
}

}  // namespace

// A version's document is read once and then served from the map, which has no invalidation, so a
// stored version must not change its document afterwards.
std::shared_ptr<const QivNS::QivConfig> DeviceChecks::parsed(SqlSession& session, long long version) const {
    {
        // The lock covers only the lookup. The query and the parsing below run without it, so a
        // slow read does not hold up other requests.
        std::lock_guard lock(_mutex);
        const auto it = _parsed.find(version);
        if (it != _parsed.end()) return it->second;
    }
    const SqlRows rows = session.query("SELECT document FROM config_versions WHERE version = ?1", {version});
    // A missing row or a document that does not parse becomes an empty config, which is cached
    // like any other.
    auto config = std::make_shared<const QivNS::QivConfig>(
        rows.empty() ? QivNS::QivConfig{} : QivNS::QivConfig::Parse(rows[0].text(0)).value_or(QivNS::QivConfig{}));
    std::lock_guard lock(_mutex);
    // Two threads may both have parsed the same version. emplace keeps the entry that came first,
    // and both callers get that one.
    return _parsed.emplace(version, std::move(config)).first->second;
}

std::vector<std::shared_ptr<const QivNS::QivConfig>> DeviceChecks::recentConfigs(SqlSession& session,
                                                                                   long long now) const {
    // Every version saved within the window, and the one that was being served when the window began.
    const long long since = _settings.tierWindowSeconds > 0 ? now - _settings.tierWindowSeconds : 0;
    // With a window starting at 900 and versions saved at 500, 850 and 950, the last two are
    // loaded: the one from 850 was still being served at 900. Without a window the start is 0,
    // which takes in every version.
    std::vector<std::shared_ptr<const QivNS::QivConfig>> configs;
    for (const SqlRow& row : session.query(
             "SELECT version FROM config_versions WHERE created_at >= ?1 OR version = (SELECT MAX(version)"
             " FROM config_versions WHERE created_at < ?1) ORDER BY version DESC",
             {since}))
        configs.push_back(parsed(session, row.integer(0)));
    return configs;
}

ReviewStore::Screened DeviceChecks::operator()(SqlSession& session, const ReviewStore::Request& request,
                                               long long now) const {
    ReviewStore::Screened screened;
    const auto counters = ClaimCheck::CountersOf(request.achievement);

    // The item must be one the game can have been offered: a served tier, or the whole reported balance.
    const auto configs = recentConfigs(session, now);
    if (configs.empty()) return {unknownItem, {}};
    const QivNS::QivItem* tier = nullptr;
    // A whole-balance request names no tier, so its value must equal the reported amount. The tier
    // pointer stays null and the active-day condition below is skipped.
    if (request.itemName == "AllAmount") {
        if (!same(request.itemValue, request.amount)) return {unknownItem, {}};
    } else {
        tier = tierOf(configs, request);
        if (!tier) return {unknownItem, {}};
    }
    if (tier)
        for (const auto& condition : tier->conditions)
            if (condition.name == "active_day" && condition.value > counters.activeDays)
                screened.flags.push_back({activeDayFlag, "the tier needs " + std::to_string(condition.value) +
                                                             " active days; the game reports " +
                                                             std::to_string(counters.activeDays)});

    // The newest config sets the ceilings from here on, even when the tier was found in an older
    // one.
    const QivNS::QivConfig& config = *configs.front();
    const ClaimCheck claim =
        ClaimCheck::Of(config, request.currency, request.amount, request.achievement, _settings.awardsPerDay);
    // With a factor of 3 and a ceiling of 100, a balance above 300 is refused, while a lower one
    // can still be flagged below. A factor of 0 turns the refusal off.
    if (_settings.refuseFactor > 0 && request.amount > _settings.refuseFactor * claim.ceiling + slack)
        return {beyondCeiling, {}};
    if (claim.flagged)
        screened.flags.push_back({claimFlag, "the reported balance " + text(request.amount) + " is above the " +
                                                 text(claim.ceiling) + " the configuration can have paid"});

    // Earnings continuity: balance now = balance then − value deducted then + earned + refunds + exchange
    // credits, so what the device says it earned in between is bounded by the videos and active days it
    // reports since, and the videos by the time that passed.
    const SqlRows previous = session.query(
        "SELECT amount, item_value, created_at, achievement FROM reviews WHERE device_id = ?1 AND currency = ?2"
        " ORDER BY created_at DESC, review_id DESC LIMIT 1",
        {request.deviceId, request.currency});
    // A device's first request in a currency has nothing to compare with and skips the continuity
    // check.
    if (!previous.empty()) {
        const SqlRow& then = previous[0];
        const long long since = then.integer(2);
        // Refunds count by the time they were decided, not requested, since that is when the value
        // returns to the balance. SUM over no rows is NULL, hence the COALESCE.
        const double refunds =
            session
                .query("SELECT COALESCE(SUM(item_value), 0) FROM reviews WHERE device_id = ?1 AND currency = ?2"
                       " AND status IN ('rejected', 'expired', 'withdrawn') AND decided_at >= ?3",
                       {request.deviceId, request.currency, since})[0]
                .number(0);
        double exchanged = 0;
        if (request.currency == "BTC")
            for (const SqlRow& row :
                 session.query("SELECT item_name, item_value FROM reviews WHERE device_id = ?1"
                               " AND currency = 'PayPal' AND created_at >= ?2",
                               {request.deviceId, since}))
                exchanged += exchangeCredit(config, row.text(0), row.number(1));
        // If the balance was 100 with 30 deducted, that 30 was refunded later and the balance is
        // now 120, the device earned 120 - 100 + 30 - 30 = 20.
        const double earned = request.amount - then.number(0) + then.number(1) - refunds - exchanged;
        const auto before = ClaimCheck::CountersOf(then.text(3));
        const long long elapsed = std::max(0LL, now - since);
        // A counter that went down counts as no videos. Reporting 50 more after 300 seconds, at 15
        // seconds each, is cut to 20. The floor of one second keeps a zero setting from dividing
        // by zero.
        const long long videos =
            std::min(std::max(0LL, counters.videos - before.videos),
                     static_cast<long long>(static_cast<double>(elapsed) / std::max(1.0, _settings.shortestVideoSeconds)));
        // The extra day allows for midnight falling inside a short gap: three hours give 0 + 1 = 1
        // day at most.
        const long long days =
            std::min(std::max(0LL, counters.activeDays - before.activeDays), elapsed / 86400 + 1);
        // With a largest award of 2, 20 videos, 1 day and 200 awards per day, the ceiling is 2 *
        // (20 + 200) = 440.
        const double ceiling = ClaimCheck::LargestAward(config, request.currency) *
                               static_cast<double>(videos + _settings.awardsPerDay * days);
        if (_settings.refuseFactor > 0 && earned > _settings.refuseFactor * ceiling + slack)
            return {beyondCeiling, {}};
        if (earned > ceiling + slack)
            screened.flags.push_back(
                {earningsFlag, "earned " + text(earned) + " since the previous request, more than the " +
                                   text(ceiling) + " that " + std::to_string(videos) + " videos and " +
                                   std::to_string(days) + " new active days in " + std::to_string(elapsed) +
                                   " s can pay"});
    }

    // A fresh device id defeats every check above; the address the money goes to does not change with it.
    // One statement per address, each on its own index.
    std::set<std::string> others;
    // E-mail addresses are compared without regard to case, accounts exactly.
    const std::pair<const char*, const std::string*> addresses[] = {
        {"SELECT DISTINCT device_id FROM reviews WHERE LOWER(email) = LOWER(?1) AND device_id <> ?2 LIMIT 10",
         &request.email},
        {"SELECT DISTINCT device_id FROM reviews WHERE account = ?1 AND device_id <> ?2 LIMIT 10", &request.account}};
    // An empty address is skipped, or all requests that left the field blank would look related.
    // The set lists a device once even when both addresses match, and stops at ten names.
    for (const auto& [statement, address] : addresses)
        if (!address->empty())
            for (const SqlRow& row : session.query(statement, {*address, request.deviceId}))
                if (others.size() < 10) others.insert(row.text(0));
    if (!others.empty()) {
        std::string names;
        for (const auto& other : others) names += (names.empty() ? "" : ", ") + other;
        screened.flags.push_back({sharedPayoutFlag, "the same e-mail or account is used on " + names});
    }

    // The added 1 is the current request, which has no row yet. With a limit of 6, five earlier
    // requests pass and six raise the flag.
    const long long lastHour =
        session.query("SELECT COUNT(*) FROM reviews WHERE device_id = ?1 AND created_at > ?2",
                      {request.deviceId, now - 3600})[0]
            .integer(0) +
        1;
    if (_settings.requestsPerHour > 0 && lastHour > _settings.requestsPerHour)
        screened.flags.push_back({requestRateFlag, std::to_string(lastHour) + " requests in the last hour (more than " +
                                                       std::to_string(_settings.requestsPerHour) + ")"});
    return screened;
}

}  // namespace rewardserver
