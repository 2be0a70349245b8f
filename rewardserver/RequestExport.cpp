// A spreadsheet runs a cell that starts with = + - @ as a formula, so client text gets a leading ' there.
#include "rewardserver/RequestExport.h"

#include <string_view>

#include "rewardserver/DeviceChecks.h"
#include "reward/store/QivNumberText.h"

namespace rewardserver {

using nlohmann::json;

// Combines the stored request with `check`, which the caller worked out separately. `flags` holds
// bare names and `flagDetails` the same flags in the same order with their details, so scripts can
// use either.
json RequestExport::Json(const ReviewStore::Review& r, const ClaimCheck& check,
                         const ConsolePages::Clock& clock) {
    json flags = json::array(), details = json::array();
    for (const auto& flag : r.flags) {
        flags.push_back(flag.name);
        details.push_back({{"flag", flag.name}, {"detail", flag.detail}});
    }
    // A decided request, or a server without an expiry period, gets a null `expiresAt`. Otherwise
    // it is creation plus period: 1000 + 86400 gives 87400.
    const bool expires = r.state == "pending" && clock.expireAfterSeconds > 0;
    return {{"reviewId", r.reviewId},
            {"deviceId", r.deviceId},
            {"gameId", r.gameId},
            {"currency", r.currency},
            {"itemName", r.itemName},
            {"itemValue", r.itemValue},
            {"amount", r.amount},
            {"email", r.email},
            {"account", r.account},
            {"state", r.state},
            {"payoutRef", r.payoutRef},
            {"reason", r.reason},
            {"createdAt", r.createdAt},
            {"decidedAt", r.decidedAt},
            {"expiresAt", expires ? json(r.createdAt + clock.expireAfterSeconds) : json(nullptr)},
            {"clientAddress", r.clientAddress},
            {"flagged", check.flagged || !r.flags.empty()},
            {"flags", std::move(flags)},
            {"flagDetails", std::move(details)},
            {"ceiling", check.ceiling}};
}

std::string RequestExport::CsvCell(const std::string& text) {
    // Tab and carriage return are guarded as first characters too. The test looks at the raw text,
    // before the opening quote is added: =1+1 becomes '=1+1. Number cells pass through here as
    // well, so a leading minus sign also gets the apostrophe.
    std::string cell = !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos
                           ? "'" + text
                           : text;
    std::string quoted = "\"";
    // A quote inside a cell is doubled, as CSV requires: say "hi" becomes "say ""hi""" with the
    // outer quotes.
    for (char c : cell) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// The heading and `cells` below list the same 14 columns in the same order; a column added to one
// must be added to the other at the same place.
std::string RequestExport::Csv(const std::vector<ConsolePages::Listed>& rows) {
    std::string csv =
        "reviewId,createdAt,state,deviceId,currency,itemName,itemValue,amount,email,account,flags,payoutRef,"
        "reason,clientAddress\r\n";
    for (const auto& [r, check] : rows) {
        // The claim flag comes from `check` alone. A stored flag of that name is skipped in the
        // loop, so it can't appear twice, and the other names follow, separated by spaces.
        std::string flags = check.flagged ? std::string(DeviceChecks::claimFlag) : "";
        for (const auto& flag : r.flags)
            if (flag.name != DeviceChecks::claimFlag) flags += (flags.empty() ? "" : " ") + flag.name;
        const std::vector<std::string> cells = {r.reviewId, ConsolePages::UtcText(r.createdAt), r.state, r.deviceId,
                                                r.currency, r.itemName, QivNS::FormatDouble(r.itemValue),
                                                QivNS::FormatDouble(r.amount), r.email, r.account, flags,
                                                r.payoutRef, r.reason, r.clientAddress};
        for (size_t i = 0; i < cells.size(); ++i) csv += (i ? "," : "") + CsvCell(cells[i]);
        csv += "\r\n";
    }
    return csv;
}

}  // namespace rewardserver
