// One run of brixel-economy from its options: read the inputs, simulate every profile, write the reports.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/EconomyOptions.h"

namespace economy {

// 0 done; 2 with `error` set when a configuration, the profiles or the level file cannot be used; 1 when an
// output file cannot be written. The JSON report goes to `jsonOut` when no --json file is named.
int RunEconomy(const EconomyOptions& options, std::ostream& jsonOut, std::string& error);

// The report as a value, for callers that read figures (tests, the benchmark); nullopt with `error` set.
std::optional<nlohmann::ordered_json> BuildReport(const EconomyOptions& options, std::string& error);

}  // namespace economy
