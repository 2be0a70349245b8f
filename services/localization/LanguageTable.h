// The translation table in the form the game reads without parsing: rows sorted by their English key, every
// cell an offset into one block of text, found by binary search. Made by tools/localization from the workbook,
// beside the JSON asset, or from the JSON asset's rows when that is all there is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/localization/ExcelItem.h"

namespace ToolUtil {

// Little-endian: "BRXLT001", rows and columns (u32 each), rows × columns + 1 cell offsets (u32) into the text
// block that follows; cell (r, c) is text[offset[r·columns + c], offset[r·columns + c + 1]).
class LanguageTable {
public:
    static constexpr std::string_view kMagic = "BRXLT001";

    LanguageTable() = default;  // no rows

    // Checks the framing (sizes, offsets in order and inside the text, keys strictly ascending) without copying;
    // nullopt with a reason otherwise.
    static std::optional<LanguageTable> read(std::string bytes, std::string& error);
    // The same form from rows in table order: the first row of each key is kept, short rows get empty cells.
    static LanguageTable fromRows(const std::vector<ExcelItem>& rows, size_t columns);

    const std::string& bytes() const { return _bytes; }
    size_t rowCount() const { return _rows; }
    // The cell of the row keyed `key` in `column` (empty past the last column); nullopt when no row has the key.
    std::optional<std::string_view> find(std::string_view key, size_t column) const;

private:
    uint32_t offset(size_t index) const;
    std::string_view cell(size_t row, size_t column) const;

    std::string _bytes;
    size_t _rows = 0;
    size_t _columns = 0;
    size_t _textStart = 0;
};

}  // namespace ToolUtil
