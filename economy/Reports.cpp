// CSV by walking the report; HTML by drawing its day series as polylines and bars, every text escaped.
#include "economy/Reports.h"

#include <algorithm>
#include <cstdio>

namespace economy {
namespace {

using nlohmann::ordered_json;

// A value that is not a JSON number, null included, gives an empty string, which leaves an empty
// CSV field or HTML cell. Numbers keep six significant digits, so 1234567 prints as 1.23457e+06.
std::string number(const ordered_json& value) {
    if (!value.is_number()) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value.get<double>());
    return text;
}

// Text with a comma, a double quote or a line feed is wrapped in quotes and its inner quotes are
// doubled: 5" wide becomes "5"" wide". Other text is returned unchanged.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Both members are needed for the test: a tier object has a plain "value" of its own without
// "low", and Difference yields objects with "value" alone. Those must be walked like other objects
// and not be printed as one row with bounds.
bool isEstimate(const ordered_json& node) { return node.is_object() && node.contains("value") && node.contains("low"); }

// Depth-first walk that appends to out, with path growing by ".key" or "[i]" at each level.
// Strings, booleans and nulls give no row, so a percentile that has no value is absent from the
// CSV instead of being printed as zero.
void rows(const std::string& profile, const std::string& path, const ordered_json& node, std::string& out) {
    if (isEstimate(node)) {
        out += csvField(profile) + "," + csvField(path) + "," + number(node["value"]) + "," + number(node["low"]) + "," +
               number(node["high"]) + "\n";
        return;
    }
    // A bare number has no bounds, so its last two columns stay empty. The "value" of a Difference
    // object also ends here, as a row whose path ends in ".value".
    if (node.is_number() && !path.empty()) {
        out += csvField(profile) + "," + csvField(path) + "," + number(node) + ",,\n";
        return;
    }
    if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) rows(profile, path + "[" + std::to_string(i) + "]", node[i], out);
        return;
    }
    if (!node.is_object()) return;
    // Tiers and currencies are named by their own members instead of their position.
    std::string prefix = path;
    // The position is cut off at the last bracket and replaced by the members: an element at
    // tiers[3] with currency BTC and tier 2 gets the prefix tiers.BTC.2. Rows thus keep their
    // names when the order of the list changes.
    if (node.contains("currency")) {
        prefix = path.substr(0, path.rfind('[')) + "." + node["currency"].get<std::string>();
        if (node.contains("tier")) prefix += "." + std::to_string(node["tier"].get<int>());
    }
    for (auto it = node.begin(); it != node.end(); ++it) {
        // These members already appear in the path or in the profile column. Without the skip, the
        // numeric "tier" would come out as a figure.
        if (it.key() == "currency" || it.key() == "tier" || it.key() == "name" || it.key() == "profile") continue;
        rows(profile, prefix.empty() ? it.key() : prefix + "." + it.key(), it.value(), out);
    }
}

// Works on one source character at a time, so the ampersand of an entity it has just written is
// not escaped again. Text that is already escaped must not be passed in, or &lt; would show up
// literally.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The index into values is the day, starting at 0. Series in one plot may differ in length; plot
// sizes its day axis by the longest.
struct Series {
    std::string label;
    std::vector<double> values;
};

// In SVG units. With the further 8 that plot keeps free on the right, the drawing area is 640 - 56
// - 8 = 576 wide and 240 - 28 - 12 = 200 high.
constexpr double kWidth = 640, kHeight = 240, kLeft = 56, kBottom = 28, kTop = 12;
// Taken in order of drawing; plot wraps around, so a ninth drawn series has the colour of the
// first.
const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#17becf", "#7f7f7f"};

// The search starts at 0 and falls back to 1 when no value is positive, because plot divides by
// the result to scale its y axis.
double largest(const std::vector<Series>& series) {
    double top = 0;
    for (const auto& s : series)
        for (double v : s.values) top = std::max(top, v);
    return top > 0 ? top : 1;
}

// Four significant digits are enough for coordinates and keep the SVG short. It also prints the
// axis maximum, so 123456 is labelled 1.235e+05.
std::string fmt(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

// Lines (or a band between the first two series when `band`) over the days.
std::string plot(const std::string& title, const std::vector<Series>& series, bool band, bool bars = false) {
    // One scale for all series, including the two that form a band, so their heights can be
    // compared.
    const double top = largest(series);
    std::size_t days = 0;
    for (const auto& s : series) days = std::max(days, s.values.size());
    // With no data the heading is dropped as well, and the caller can append the result without a
    // check.
    if (days == 0) return "";
    const double plotWidth = kWidth - kLeft - 8, plotHeight = kHeight - kBottom - kTop;
    // Day 0 lies on the left axis and the last day at the right end: with 31 days, day 15 is at 56
    // + 576 * 0.5 = 344. A single day is put in the middle, since days - 1 would be a zero
    // divisor.
    auto x = [&](std::size_t d) { return kLeft + plotWidth * (days > 1 ? static_cast<double>(d) / static_cast<double>(days - 1) : 0.5); };
    // SVG y grows downwards, hence 1 - v / top: the maximum lands at 12, half of it at 112 and
    // zero at 212, on the horizontal axis.
    auto y = [&](double v) { return kTop + plotHeight * (1 - v / top); };
    std::string svg = "<h3>" + escaped(title) + "</h3>\n<svg width=\"" + fmt(kWidth) + "\" height=\"" + fmt(kHeight) +
                      "\" viewBox=\"0 0 " + fmt(kWidth) + " " + fmt(kHeight) + "\" role=\"img\">\n";
    svg += "<line x1=\"" + fmt(kLeft) + "\" y1=\"" + fmt(kTop + plotHeight) + "\" x2=\"" + fmt(kWidth - 8) + "\" y2=\"" +
           fmt(kTop + plotHeight) + "\" stroke=\"#444\"/>\n";
    svg += "<line x1=\"" + fmt(kLeft) + "\" y1=\"" + fmt(kTop) + "\" x2=\"" + fmt(kLeft) + "\" y2=\"" + fmt(kTop + plotHeight) +
           "\" stroke=\"#444\"/>\n";
    svg += "<text x=\"4\" y=\"" + fmt(kTop + 10) + "\" font-size=\"11\">" + fmt(top) + "</text>\n";
    svg += "<text x=\"4\" y=\"" + fmt(kTop + plotHeight) + "\" font-size=\"11\">0</text>\n";
    svg += "<text x=\"" + fmt(kWidth - 60) + "\" y=\"" + fmt(kHeight - 6) + "\" font-size=\"11\">day " +
           std::to_string(days - 1) + "</text>\n";
    std::size_t first = 0;
    // The outline runs forward along the first series and back along the second, which closes the
    // polygon without crossing itself at the ends. Callers must therefore pass the two bounds
    // first.
    if (band && series.size() >= 2) {
        std::string points;
        for (std::size_t d = 0; d < series[0].values.size(); ++d) points += fmt(x(d)) + "," + fmt(y(series[0].values[d])) + " ";
        // The index is unsigned, so the test comes before the decrement takes effect; a condition
        // of d >= 0 would never end.
        for (std::size_t d = series[1].values.size(); d-- > 0;) points += fmt(x(d)) + "," + fmt(y(series[1].values[d])) + " ";
        svg += "<polygon points=\"" + points + "\" fill=\"#1f77b4\" fill-opacity=\"0.2\" stroke=\"none\"/>\n";
        // The two bounds are not drawn again as lines, and colours and legend rows count from the
        // third series.
        first = 2;
    }
    for (std::size_t s = first; s < series.size(); ++s) {
        const char* colour = kColours[(s - first) % std::size(kColours)];
        if (bars) {
            // A day's share of the width is split among the series, less 1 as a gap: with 30 days
            // and three series, 576 / 30 / 3 - 1 = 5.4. The minimum of 1 keeps bars visible when
            // there are many days.
            const double w = std::max(1.0, plotWidth / static_cast<double>(days) / static_cast<double>(series.size() - first) - 1);
            for (std::size_t d = 0; d < series[s].values.size(); ++d)
                svg += "<rect x=\"" + fmt(x(d) - plotWidth / static_cast<double>(days) / 2 + w * static_cast<double>(s - first)) +
                       "\" y=\"" + fmt(y(series[s].values[d])) + "\" width=\"" + fmt(w) + "\" height=\"" +
                       fmt(kTop + plotHeight - y(series[s].values[d])) + "\" fill=\"" + colour + "\"/>\n";
        } else {
            std::string points;
            for (std::size_t d = 0; d < series[s].values.size(); ++d) points += fmt(x(d)) + "," + fmt(y(series[s].values[d])) + " ";
            svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n";
        }
        // Legend rows are 13 apart inside the drawing area, each in the colour of its series.
        svg += "<text x=\"" + fmt(kLeft + 8) + "\" y=\"" + fmt(kTop + 14 + 13 * static_cast<double>(s - first)) +
               "\" font-size=\"11\" fill=\"" + colour + "\">" + escaped(series[s].label) + "</text>\n";
    }
    return svg + "</svg>\n";
}

// Reads one number per entry from three shapes: a list of plain numbers, a list of estimates
// (member null), or a list of objects that hold estimates under member. A named member must exist,
// as a const JSON object does not create it.
std::vector<double> column(const ordered_json& list, const char* member, const char* inner = "value") {
    std::vector<double> values;
    for (const auto& entry : list) {
        const ordered_json& cell = member ? entry[member] : entry;
        // A null cell, such as a percentile without a value, becomes 0 instead of being left out;
        // dropping it would shift the later days to the left.
        values.push_back(cell.is_object() && cell[inner].is_number() ? cell[inner].get<double>()
                         : cell.is_number()                          ? cell.get<double>()
                                                                     : 0);
    }
    return values;
}

// A tier's own name, with its currency in front unless the name already starts with it.
std::string tierLabel(const ordered_json& tier) {
    const std::string currency = tier["currency"].get<std::string>(), name = tier["name"].get<std::string>();
    return name.starts_with(currency) ? name : currency + " " + name;
}

// Reads the JSON that Summarize builds and relies on its member names. Members that Summarize
// leaves out for some tiers are tested first, the others are read directly.
std::string profileSection(const ordered_json& profile) {
    std::string html = "<h2>Profile " + escaped(profile["profile"].get<std::string>()) + "</h2>\n<p>" +
                       std::to_string(profile["players"].get<int>()) + " players, " +
                       std::to_string(profile["days"].get<int>()) + " days; videos per player " +
                       number(profile["videos_per_player"]["value"]) + ".</p>\n";
    html += "<table><tr><th>tier</th><th>reach</th><th>request</th><th>redeemed</th><th>median days to reach</th>"
            "<th>requests / 1,000</th><th>expired value held / 1,000</th></tr>\n";
    for (const auto& tier : profile["tiers"]) {
        // The dash covers a tier without a redeem flow, which has no such member, and a null
        // reach. A stage that exists but that nobody reached has a share of 0 and shows that
        // number.
        auto share = [&](const char* stage) {
            return tier.contains(stage) && tier[stage].is_object() ? number(tier[stage]["share"]["value"]) : std::string("–");
        };
        // The order of the tests matters: reach can be null, and p50 can be null although reach is
        // an object, namely when there are no days to take a median from.
        const bool reach = tier["reach"].is_object() && tier["reach"]["days"]["p50"].is_object();
        html += "<tr><td>" + escaped(tierLabel(tier)) + "</td><td>" +
                share("reach") + "</td><td>" + share("request") + "</td><td>" + share("redeemed") + "</td><td>" +
                (reach ? number(tier["reach"]["days"]["p50"]["value"]) : std::string("–")) + "</td><td>" +
                (tier.contains("requests_per_1000_players") ? number(tier["requests_per_1000_players"]["value"]) : "–") +
                "</td><td>" +
                (tier.contains("expired_value_held_per_1000_players") ? number(tier["expired_value_held_per_1000_players"]["value"]) : "–") +
                "</td></tr>\n";
    }
    html += "</table>\n";
    for (const auto& currency : profile["currencies"]) {
        const std::string name = currency["currency"].get<std::string>();
        const auto& balance = currency["balance_by_day"];
        html += plot(name + ": balance over days (median, 10–90 % band)",
                     {{"p10", column(balance, "p10")}, {"p90", column(balance, "p90")}, {"median", column(balance, "p50")}}, true);
    }
    std::vector<Series> reach;
    // Tiers without the daily series are left out of the plot but still have their row in the
    // table.
    for (const auto& tier : profile["tiers"])
        if (tier.contains("reach_share_by_day"))
            reach.push_back({tierLabel(tier), column(tier["reach_share_by_day"], nullptr)});
    html += plot("Time to each tier: share of players with the balance in reach, by day", reach, false);
    std::vector<Series> payout;
    for (const auto& currency : profile["currencies"])
        payout.push_back({currency["currency"].get<std::string>(), column(currency["payout_per_1000_installs_by_day"], nullptr)});
    html += plot("Payout per day per 1,000 installs", payout, false, true);
    return html;
}

}  // namespace

// A report may hold profiles, a comparison or both. Profiles start with an empty path, so their
// figures have no prefix; comparison figures start with their side, as in
// candidate.videos_per_player.
std::string CsvReport(const ordered_json& report) {
    std::string out = "profile,figure,value,low,high\n";
    auto profiles = [&](const ordered_json& list, const std::string& side) {
        for (const auto& profile : list) {
            const std::string name = profile["profile"].get<std::string>();
            rows(name, side, profile, out);
        }
    };
    if (report.contains("profiles")) profiles(report["profiles"], "");
    if (report.contains("comparison"))
        for (const auto& entry : report["comparison"])
            for (const char* side : {"baseline", "candidate", "difference"}) {
                ordered_json one = entry[side];
                one["profile"] = entry["profile"];
                rows(entry["profile"].get<std::string>(), side, one, out);
            }
    return out;
}

// Needs configuration and seed in the report, and candidate as soon as the comparison has entries.
// A comparison is shown as two full sections; its difference is not drawn here and is found in the
// CSV.
std::string HtmlReport(const ordered_json& report) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Brixel economy report</title>"
                       "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
                       "td,th{border:1px solid #ccc;padding:2px 8px;text-align:right}</style></head><body>\n"
                       "<h1>Brixel economy report</h1>\n<p>Configuration " +
                       escaped(report["configuration"].get<std::string>()) + ", seed " +
                       std::to_string(report["seed"].get<std::uint64_t>()) + ".</p>\n";
    if (report.contains("profiles"))
        for (const auto& profile : report["profiles"]) html += profileSection(profile);
    if (report.contains("comparison"))
        for (const auto& entry : report["comparison"]) {
            html += "<h2>Baseline</h2>\n" + profileSection(entry["baseline"]);
            html += "<h2>Candidate " + escaped(report["candidate"].get<std::string>()) + "</h2>\n" + profileSection(entry["candidate"]);
        }
    return html + "</body></html>\n";
}

}  // namespace economy
