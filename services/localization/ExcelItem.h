// The translation data asset: one row per text, one cell per language in LanguageType order, English first.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ToolUtil {

struct ExcelItem {
    std::vector<std::string> Items;
};

struct ExcelManager {
    std::vector<ExcelItem> _dataArray;
};

// Reads {"_dataArray":[{"Items":[...]},...]}; nullopt with a reason when the text is not that shape.
std::optional<ExcelManager> parseExcelManager(std::string_view json, std::string& error);

}  // namespace ToolUtil
