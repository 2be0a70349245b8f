// The few figures of a brixel-economy report an operator compares before serving a configuration.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace rewardserver {

struct ProjectionFigure {
    std::string key;    // the same figure in two reports has the same key: "casual.first_paypal_reach_days"
    std::string label;  // "casual: median time to the first PayPal tier"
    std::string text;   // "2.5 days", "0.3 h", "$1.30", "98.0 %", "never"
    std::optional<double> value;
};

// Per profile: the first PayPal tier, the median days to it and the share of players who redeem it; for
// PayPal and Amazon, what is paid per 1,000 videos and per 1,000 installs; videos per player. Missing members
// give no figure.
std::vector<ProjectionFigure> FiguresOf(const nlohmann::json& report);

}  // namespace rewardserver
