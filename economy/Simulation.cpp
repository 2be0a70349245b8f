// Parallel players into per-index slots, then sums in player order: the figures never depend on the threads.
#include "economy/Simulation.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "economy/Stats.h"

namespace economy {
namespace {

using nlohmann::ordered_json;

// Players a thread claims at a time. Larger chunks touch the shared counter less often but can
// leave threads idle at the end.
constexpr int kChunk = 64;

// The SplitMix64 step. It maps different inputs to different outputs and scatters neighbouring
// ones, so consecutive player indices get unrelated seeds. The arithmetic relies on unsigned
// wrap-around.
std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The one place that gives an estimate its shape; the CSV and HTML writers recognise it by these
// member names.
ordered_json interval(const Interval& i) {
    return {{"value", Rounded(i.value)}, {"low", Rounded(i.low)}, {"high", Rounded(i.high)}};
}

// A quantile without a value is stored as null under its name, so p10, p50 and p90 are present in
// every result and readers can test for null.
ordered_json percentiles(std::vector<double> samples) {
    ordered_json out = ordered_json::object();
    for (const auto& [name, q] : {std::pair{"p10", 0.1}, std::pair{"p50", 0.5}, std::pair{"p90", 0.9}}) {
        const auto value = QuantileOf(samples, q);
        out[name] = value ? interval(*value) : ordered_json(nullptr);
    }
    return out;
}

// The member pointer picks reach, request or redeem. The share is taken over all players, the day
// and video percentiles just over those who got there: if 200 of 1000 players reach a tier, the
// share is 0.2 and the median day describes those 200.
ordered_json stage(const std::vector<PlayerResult>& players, std::size_t tier, Moment TierOutcome::*which) {
    long long hits = 0;
    std::vector<double> days, videos;
    for (const auto& p : players) {
        const Moment& m = p.tiers[tier].*which;
        if (!m.reached()) continue;
        ++hits;
        days.push_back(m.day);
        videos.push_back(m.videos);
    }
    return {{"share", interval(ShareOf(hits, static_cast<long long>(players.size())))},
            {"days", percentiles(std::move(days))},
            {"videos", percentiles(std::move(videos))}};
}

// Share of players that reached the stage by the end of each day.
ordered_json cumulative(const std::vector<PlayerResult>& players, std::size_t tier, int days) {
    std::vector<long long> by(static_cast<std::size_t>(days), 0);
    for (const auto& p : players) {
        const Moment& m = p.tiers[tier].reach;
        if (!m.reached()) continue;
        // The fractional day is cut to its whole day, and the player counts from there to the end:
        // a moment of 2.7 adds one to days 2, 3, 4 and so on. The series therefore never falls.
        for (int d = std::max(0, static_cast<int>(m.day)); d < days; ++d) ++by[static_cast<std::size_t>(d)];
    }
    ordered_json out = ordered_json::array();
    for (long long hits : by) out.push_back(Rounded(static_cast<double>(hits) / static_cast<double>(players.size())));
    return out;
}

// value picks the figure from one player's result; scale turns the mean into the unit reported, 1
// for per player and 1000 for per thousand players.
ordered_json perPlayer(const std::vector<PlayerResult>& players, auto value, double scale) {
    std::vector<double> samples;
    samples.reserve(players.size());
    for (const auto& p : players) samples.push_back(value(p));
    return interval(MeanOf(samples, scale));
}

}  // namespace

std::vector<PlayerResult> SimulatePlayers(const World& world, const PlayerProfile& profile,
                                          const SimulationSettings& settings) {
    // Sized before any thread starts, so each player has a fixed slot. Threads write to different
    // elements and need no lock, and the vector must not grow while they run.
    std::vector<PlayerResult> results(static_cast<std::size_t>(settings.players));
    std::atomic<int> next{0};
    auto work = [&] {
        // The atomic increment hands each chunk to one thread. With 1000 players, chunks 0 to 15
        // are worked on and the last covers 960 to 999; a thread stops at the first chunk that
        // starts past the end.
        for (int chunk = next++; chunk * kChunk < settings.players; chunk = next++)
            for (int i = chunk * kChunk; i < std::min(settings.players, (chunk + 1) * kChunk); ++i)
                results[static_cast<std::size_t>(i)] =
                    RunPlayer(world, profile, splitmix(settings.seed * 0x100000001B3ull + static_cast<std::uint64_t>(i)));
    };
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread works too; a setting of 1 or less starts no extra
    // thread.
    for (int t = 1; t < std::max(1, settings.threads); ++t) workers.emplace_back(work);
    work();
    // The threads use next, results and the arguments by reference, so all must finish before the
    // function returns.
    for (auto& w : workers) w.join();
    return results;
}

// settings.days has to equal the day count the results were laid out with, because it is the
// stride into the per-day vectors. The tiers of world must likewise be those of the run, in the
// same order.
ordered_json Summarize(const World& world, const PlayerProfile& profile, const SimulationSettings& settings,
                       const std::vector<PlayerResult>& players) {
    const double perThousand = 1000;
    ordered_json out;
    out["profile"] = profile.name;
    out["players"] = settings.players;
    out["days"] = settings.days;
    out["videos_per_player"] = perPlayer(players, [](const PlayerResult& p) { return p.videos; }, 1);
    out["active_days_per_player"] = perPlayer(players, [](const PlayerResult& p) { return p.activeDays; }, 1);
    out["sessions_per_player"] = perPlayer(players, [](const PlayerResult& p) { return p.sessions; }, 1);

    ordered_json tiers = ordered_json::array();
    for (std::size_t t = 0; t < world.tiers.size(); ++t) {
        const FollowedTier& followed = world.tiers[t];
        ordered_json tier;
        tier["currency"] = followed.currency;
        tier["tier"] = followed.index;
        tier["name"] = followed.name;
        tier["value"] = Rounded(followed.value);
        tier["phase_one_videos"] = followed.phaseOneVideos;
        // Null rather than absent, so readers can ask for the member and test whether it is an
        // object. The redeem figures below are left out altogether when the tier has no redeem
        // flow.
        tier["reach"] = followed.allBalance ? ordered_json(nullptr) : stage(players, t, &TierOutcome::reach);
        if (followed.redeemFlow) {
            tier["request"] = stage(players, t, &TierOutcome::request);
            tier["redeemed"] = stage(players, t, &TierOutcome::redeem);
            tier["requests_per_1000_players"] =
                perPlayer(players, [t](const PlayerResult& p) { return p.tiers[t].requests; }, perThousand);
            tier["expired_value_held_per_1000_players"] =
                perPlayer(players, [t](const PlayerResult& p) { return p.tiers[t].expiredValue; }, perThousand);
            tier["redeemed_value_per_1000_players"] =
                perPlayer(players, [t](const PlayerResult& p) { return p.tiers[t].redeemedValue; }, perThousand);
        }
        if (!followed.allBalance) tier["reach_share_by_day"] = cumulative(players, t, settings.days);
        tiers.push_back(std::move(tier));
    }
    out["tiers"] = std::move(tiers);

    ordered_json currencies = ordered_json::array();
    const auto days = static_cast<std::size_t>(settings.days);
    std::vector<double> videos;
    for (const auto& p : players) videos.push_back(p.videos);
    // One sum per player over the currencies other than BTC, kept in player order so that it can
    // be set against the same player's videos below.
    std::vector<double> usdPayout(players.size(), 0);
    for (std::size_t c = 0; c < CashCurrencies().size(); ++c) {
        const std::string& name = CashCurrencies()[c];
        ordered_json currency;
        currency["currency"] = name;
        std::vector<double> payout;
        for (std::size_t i = 0; i < players.size(); ++i) {
            double sum = 0;
            // The days of one currency lie next to each other: with 30 days, day 4 of the second
            // currency is at 1 * 30 + 4 = 34.
            for (std::size_t d = 0; d < days; ++d) sum += players[i].payoutByDay[c * days + d];
            payout.push_back(sum);
            if (name != "BTC") usdPayout[i] += sum;
        }
        currency["payout_per_1000_installs"] = interval(MeanOf(payout, perThousand));
        // payout and videos must list the players in the same order, as both are filled from the
        // same vector.
        currency["payout_per_1000_videos"] = interval(RatioOf(payout, videos, perThousand));
        ordered_json byDay = ordered_json::array();
        ordered_json balance = ordered_json::array();
        for (std::size_t d = 0; d < days; ++d) {
            // Fresh for each day, since each day is a sample over all players and held is moved
            // away afterwards.
            std::vector<double> paid, held;
            for (const auto& p : players) {
                paid.push_back(p.payoutByDay[c * days + d]);
                held.push_back(p.balanceByDay[c * days + d]);
            }
            byDay.push_back(interval(MeanOf(paid, perThousand)));
            balance.push_back(percentiles(std::move(held)));
        }
        currency["payout_per_1000_installs_by_day"] = std::move(byDay);
        currency["balance_by_day"] = std::move(balance);
        currencies.push_back(std::move(currency));
    }
    out["currencies"] = std::move(currencies);

    // Without a configured eCPM the whole ad_revenue member is missing.
    if (settings.ecpm) {
        ordered_json ads;
        ads["ecpm_usd"] = *settings.ecpm;
        // eCPM is revenue per thousand views, so the thousand of the unit and the thousand
        // installs cancel: 40 videos on average at 5 USD earn 0.2 per install, or 40 * 5 = 200 per
        // thousand installs.
        ads["revenue_per_1000_installs_usd"] = interval(MeanOf(videos, *settings.ecpm));
        std::vector<double> net;
        // Subtracted player by player so that the interval reflects how payouts go along with
        // videos. 50 videos at 5 USD less a payout of 1 give 0.25 - 1 = -0.75, here per single
        // player.
        for (std::size_t i = 0; i < players.size(); ++i) net.push_back(videos[i] * *settings.ecpm / perThousand - usdPayout[i]);
        ads["paypal_and_amazon_payout_per_1000_installs_usd"] = interval(MeanOf(usdPayout, perThousand));
        ads["revenue_less_payout_per_1000_installs_usd"] = interval(MeanOf(net, perThousand));
        out["ad_revenue"] = std::move(ads);
    }
    return out;
}

// Walks both trees together and subtracts baseline from candidate, so a positive number means the
// candidate is higher. Members found on one side alone are dropped.
ordered_json Difference(const ordered_json& baseline, const ordered_json& candidate) {
    if (baseline.is_number() && candidate.is_number())
        return Rounded(candidate.get<double>() - baseline.get<double>());
    if (baseline.is_object() && candidate.is_object()) {
        // An estimate's difference is the difference of the values; the bounds of two intervals do not subtract.
        if (baseline.contains("value") && baseline.contains("low") && candidate.contains("value"))
            return {{"value", Difference(baseline["value"], candidate["value"])}};
        ordered_json out = ordered_json::object();
        for (auto it = baseline.begin(); it != baseline.end(); ++it)
            if (candidate.contains(it.key())) out[it.key()] = Difference(it.value(), candidate[it.key()]);
        return out;
    }
    // Elements are paired by position up to the shorter length. That suits days, but not tier
    // lists that differ, which is why PairedDifference matches tiers itself.
    if (baseline.is_array() && candidate.is_array()) {
        ordered_json out = ordered_json::array();
        for (std::size_t i = 0; i < std::min(baseline.size(), candidate.size()); ++i)
            out.push_back(Difference(baseline[i], candidate[i]));
        return out;
    }
    // Reached by strings, booleans, nulls and mixed kinds. Equal values stay as they are;
    // otherwise both are kept, so a null percentile against an estimate becomes a two-element
    // array.
    if (baseline == candidate) return baseline;
    return ordered_json::array({baseline, candidate});
}

namespace {

// Mean over players of candidate minus baseline, with its interval.
ordered_json paired(const std::vector<PlayerResult>& a, const std::vector<PlayerResult>& b, auto value, double scale) {
    std::vector<double> differences;
    differences.reserve(a.size());
    // Pairing by index takes out the variation between players that both runs share, which usually
    // gives a narrower interval than two separate means would.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differences.push_back(value(b[i]) - value(a[i]));
    return interval(MeanOf(differences, scale));
}

// Uses the same currency * days + day layout as Summarize, so days must be the day count of the
// run.
double payout(const PlayerResult& p, std::size_t currency, std::size_t days) {
    double sum = 0;
    for (std::size_t d = 0; d < days; ++d) sum += p.payoutByDay[currency * days + d];
    return sum;
}

}  // namespace

// Starts from the plain difference and overwrites the figures for which per-player samples exist,
// giving those an interval. Both runs must have used the same seed, number of players and number
// of days, or index i would not be the same player.
ordered_json PairedDifference(const World& aWorld, const std::vector<PlayerResult>& a, const ordered_json& aSummary,
                              const World& bWorld, const std::vector<PlayerResult>& b, const ordered_json& bSummary) {
    ordered_json out = Difference(aSummary, bSummary);
    out["videos_per_player"] = paired(a, b, [](const PlayerResult& p) { return p.videos; }, 1);
    const auto days = static_cast<std::size_t>(aWorld.days);
    for (std::size_t c = 0; c < CashCurrencies().size() && c < out["currencies"].size(); ++c)
        out["currencies"][c]["payout_per_1000_installs"] =
            paired(a, b, [c, days](const PlayerResult& p) { return payout(p, c, days); }, 1000);
    ordered_json tiers = ordered_json::array();
    for (std::size_t t = 0; t < aWorld.tiers.size(); ++t) {
        const FollowedTier& followed = aWorld.tiers[t];
        // Currency and index identify a tier, as its position can differ between the two worlds.
        // From here t indexes the baseline's tiers and u the candidate's.
        const auto match = std::find_if(bWorld.tiers.begin(), bWorld.tiers.end(), [&](const FollowedTier& other) {
            return other.currency == followed.currency && other.index == followed.index;
        });
        if (match == bWorld.tiers.end()) continue;  // a tier the candidate does not have
        const auto u = static_cast<std::size_t>(match - bWorld.tiers.begin());
        ordered_json tier = Difference(aSummary["tiers"][t], bSummary["tiers"][u]);
        auto share = [&](Moment TierOutcome::*stage, const char* name) {
            // A reach that is null on both sides stays null, and one that is null on one side has
            // become an array; neither has a share to replace.
            if (!tier.contains(name) || !tier[name].is_object()) return;
            std::vector<double> differences;
            for (std::size_t i = 0; i < a.size(); ++i)
                differences.push_back(((b[i].tiers[u].*stage).reached() ? 1.0 : 0.0) -
                                      ((a[i].tiers[t].*stage).reached() ? 1.0 : 0.0));
            tier[name]["share"] = interval(MeanOf(differences));
        };
        share(&TierOutcome::reach, "reach");
        share(&TierOutcome::request, "request");
        share(&TierOutcome::redeem, "redeemed");
        auto perThousand = [&](const char* name, auto value) {
            // The member survives Difference when both tiers have a redeem flow; in other cases
            // there is nothing to compare.
            if (!tier.contains(name)) return;
            std::vector<double> differences;
            for (std::size_t i = 0; i < a.size(); ++i) differences.push_back(value(b[i].tiers[u]) - value(a[i].tiers[t]));
            tier[name] = interval(MeanOf(differences, 1000));
        };
        perThousand("requests_per_1000_players", [](const TierOutcome& o) { return o.requests; });
        perThousand("expired_value_held_per_1000_players", [](const TierOutcome& o) { return o.expiredValue; });
        perThousand("redeemed_value_per_1000_players", [](const TierOutcome& o) { return o.redeemedValue; });
        tiers.push_back(std::move(tier));
    }
    // Replaces the list that Difference paired by position. Tiers that exist in one world alone
    // are not in it.
    out["tiers"] = std::move(tiers);
    return out;
}

}  // namespace economy
