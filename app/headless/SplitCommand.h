// Splits one protocol line into words; double quotes group words ("2026-01-01 08:00:00").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// nullopt when a quote is left open.
std::optional<std::vector<std::string>> splitCommand(std::string_view line);

}  // namespace app
