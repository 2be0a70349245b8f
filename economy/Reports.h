// The report's other forms: CSV rows of every estimate, and an HTML page with SVG plots.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace economy {

// One row per estimate: profile, figure path, value, low, high.
std::string CsvReport(const nlohmann::ordered_json& report);
// Balance over days (median and 10–90 % band), share of players in reach of each tier by day, payout per day.
std::string HtmlReport(const nlohmann::ordered_json& report);

}  // namespace economy
