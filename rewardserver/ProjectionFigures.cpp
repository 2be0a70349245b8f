// Reads the report defensively: it comes from another process, and a figure it lacks is left out, not
// invented.
#include "rewardserver/ProjectionFigures.h"

#include <cstddef>
#include <cstdio>

namespace rewardserver {
namespace {

using nlohmann::json;

// Walks `path` down through nested objects and gives nullopt as soon as a step is no object or
// lacks the member. `contains` has to come before `[]`, because reading an absent key of a const
// json is undefined.
std::optional<double> valueAt(const json& node, std::initializer_list<const char*> path) {
    const json* at = &node;
    for (const char* member : path) {
        if (!at->is_object() || !at->contains(member)) return std::nullopt;
        at = &(*at)[member];
    }
    // The end of the path may be a bare number or an object that wraps it: both 2.5 and {"value":
    // 2.5} give 2.5. Text, null and booleans give nullopt.
    if (at->is_object() && at->contains("value")) at = &(*at)["value"];
    return at->is_number() ? std::optional<double>(at->get<double>()) : std::nullopt;
}

// `format` must take exactly one double. Text beyond 63 characters is cut by snprintf, not written
// past the buffer.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Picks the largest unit that reaches 1: 2.5 gives "2.5 days", 0.5 gives "12.0 h", and 0.02 days,
// which is 0.48 h, gives "29 min".
std::string duration(double days) {
    if (days >= 1) return formatted("%.1f days", days);
    if (days * 24 >= 1) return formatted("%.1f h", days * 24);
    return formatted("%.0f min", days * 24 * 60);
}

// "$105,000.00": cents, and the thousands grouped.
std::string dollars(double value) {
    // The sign is taken off first so that grouping counts digits alone; it returns in front of the
    // dollar sign.
    const std::string digits = formatted("%.2f", value < 0 ? -value : value);
    const std::size_t whole = digits.find('.');
    std::string grouped = value < 0 ? "-$" : "$";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when a multiple of three whole digits is left. In
        // "105000.00" the point is at 6, so i = 3 gets one; i > 0 prevents a leading comma, and i
        // < whole leaves the cents alone.
        if (i > 0 && i < whole && (whole - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

}  // namespace

std::vector<ProjectionFigure> FiguresOf(const json& report) {
    std::vector<ProjectionFigure> figures;
    if (!report.is_object() || !report.contains("profiles") || !report["profiles"].is_array()) return figures;
    // The try block is the loop body, so a malformed profile ends its own figures and the loop
    // goes on with the next one.
    for (const json& profile : report["profiles"]) try {
            if (!profile.is_object() || !profile.contains("profile") || !profile["profile"].is_string())
                continue;
            const std::string name = profile["profile"].get<std::string>();
            // Prefixes key and label with the profile name, which keeps equal figures of two
            // profiles apart: "casual.videos_per_player".
            const auto add = [&](const std::string& key, const std::string& label, std::string text,
                                 std::optional<double> value) {
                figures.push_back({name + "." + key, name + ": " + label, std::move(text), value});
            };
            // Points into `report`, which outlives the loop. The defaults "" and -1 make a tier
            // that lacks a member fail the match, since 0 is a real tier number.
            const json* first = nullptr;
            if (profile.contains("tiers") && profile["tiers"].is_array())
                for (const json& tier : profile["tiers"])
                    if (tier.is_object() && tier.value("currency", "") == "PayPal" &&
                        tier.value("tier", -1) == 0)
                        first = &tier;
            if (first) {
                add("first_paypal_tier", "first PayPal tier", first->value("name", ""), std::nullopt);
                // Without a median the text is "never" and the value stays empty, so a comparison
                // of numbers has to allow for a missing value.
                const auto days = valueAt(*first, {"reach", "days", "p50"});
                add("first_paypal_reach_days", "median time to the first PayPal tier",
                    days ? duration(*days) : "never", days);
                // The share is a fraction: 0.98 is shown as "98.0 %", while the stored value stays
                // 0.98.
                if (const auto share = valueAt(*first, {"redeemed", "share"}))
                    add("first_paypal_redeemed_share", "players who redeem the first PayPal tier",
                        formatted("%.1f %%", *share * 100), share);
            }
            if (profile.contains("currencies") && profile["currencies"].is_array())
                for (const json& currency : profile["currencies"]) {
                    // An entry that is no object gets an empty code and is skipped by the test
                    // below.
                    const std::string code = currency.is_object() ? currency.value("currency", "") : "";
                    if (code != "PayPal" && code != "Amazon") continue;
                    if (const auto perVideos = valueAt(currency, {"payout_per_1000_videos"}))
                        add(code + ".payout_per_1000_videos", code + " paid per 1,000 videos",
                            dollars(*perVideos), perVideos);
                    if (const auto perInstalls = valueAt(currency, {"payout_per_1000_installs"}))
                        add(code + ".payout_per_1000_installs", code + " paid per 1,000 installs",
                            dollars(*perInstalls), perInstalls);
                }
            if (const auto videos = valueAt(profile, {"videos_per_player"}))
                add("videos_per_player", "videos per player", formatted("%.1f", *videos), videos);
        } catch (const json::exception&) {
            // A member of another type than a report has: the figures of that profile read so far stay.
        }
    return figures;
}

}  // namespace rewardserver
