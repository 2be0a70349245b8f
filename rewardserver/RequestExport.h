// How requests leave the console: JSON for scripts, CSV for spreadsheets.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rewardserver/ConsolePages.h"

namespace rewardserver {

struct RequestExport {
    // Everything an operator sees of a request, with its flags and when it expires.
    static nlohmann::json Json(const ReviewStore::Review& review, const ClaimCheck& check,
                               const ConsolePages::Clock& clock);
    // A heading line and one line per request; every cell quoted.
    static std::string Csv(const std::vector<ConsolePages::Listed>& rows);
    static std::string CsvCell(const std::string& text);
};

}  // namespace rewardserver
