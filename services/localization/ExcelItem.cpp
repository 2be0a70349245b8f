// Strict reading of the translation data asset.
#include "services/localization/ExcelItem.h"

#include <nlohmann/json.hpp>

namespace ToolUtil {

// Turns the JSON translation asset into rows of strings and rejects the whole asset at the first
// wrong shape, so no caller gets a half-read table. Each failure sets error and returns nullopt.
// On success error is left untouched.
std::optional<ExcelManager> parseExcelManager(std::string_view json, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    const auto root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    // The order matters: root is const, and operator[] on a const json needs the key to exist, so
    // contains must come first.
    if (!root.is_object() || !root.contains("_dataArray") || !root["_dataArray"].is_array()) {
        error = "no _dataArray array";
        return std::nullopt;
    }
    ExcelManager manager;
    for (const auto& row : root["_dataArray"]) {
        if (!row.is_object() || !row.contains("Items") || !row["Items"].is_array()) {
            error = "a row without an Items array";
            return std::nullopt;
        }
        ExcelItem item;
        for (const auto& cell : row["Items"]) {
            if (!cell.is_string()) {
                error = "a cell that is not text";
                return std::nullopt;
            }
            item.Items.push_back(cell.get<std::string>());
        }
        manager._dataArray.push_back(std::move(item));
    }
    return manager;
}

}  // namespace ToolUtil
