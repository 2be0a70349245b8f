// Reading is a check of the framing; lookups read the cells in place.
#include "services/localization/LanguageTable.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace ToolUtil {

namespace {

// Holds the whole translation table as one byte string and finds cells by arithmetic on it. read()
// checks untrimmed input once, and offset(), cell() and find() then rely on those checks without
// repeating them. fromRows() writes the same layout and passes it through read(), so both sources
// end in the same form. Views handed out point into the table's own bytes and last only as long as
// those do.
constexpr size_t kHeaderBytes = 16;  // magic, rows, columns

// Combines the bytes by shifts, so the result doesn't depend on the machine's byte order: 01 02 00
// 00 reads as 513. The caller must make sure that four bytes exist at this position.
uint32_t readU32(const std::string& bytes, size_t at) {
    unsigned char b[4];
    std::memcpy(b, bytes.data() + at, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void appendU32(std::string& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

}  // namespace

uint32_t LanguageTable::offset(size_t index) const { return readU32(_bytes, kHeaderBytes + 4 * index); }

// A cell ends where the next begins. With 18 columns, row 2 column 3 is index 39 and spans offsets
// 39 to 40; the last cell is why there is one offset more than cells.
std::string_view LanguageTable::cell(size_t row, size_t column) const {
    const size_t index = row * _columns + column;
    const uint32_t begin = offset(index);
    return std::string_view(_bytes).substr(_textStart + begin, offset(index + 1) - begin);
}

std::optional<LanguageTable> LanguageTable::read(std::string bytes, std::string& error) {
    if (bytes.size() < kHeaderBytes || std::string_view(bytes).substr(0, kMagic.size()) != kMagic) {
        error = "not a translation table";
        return std::nullopt;
    }
    LanguageTable table;
    table._rows = readU32(bytes, 8);
    table._columns = readU32(bytes, 12);
    // Multiplied in 64 bits, since two 32-bit counts can exceed 32 bits.
    const uint64_t cells = uint64_t(table._rows) * table._columns;
    // Bounding cells by the file size also keeps the textStart sum below from wrapping.
    if (table._columns == 0 || cells > bytes.size()) {
        error = "the table's size does not match its rows";
        return std::nullopt;
    }
    // Two rows of 18 columns have 36 cells and 37 offsets, so the text starts at 16 + 148 = 164.
    const uint64_t textStart = kHeaderBytes + 4 * (cells + 1);
    if (textStart > bytes.size()) {
        error = "the table's size does not match its rows";
        return std::nullopt;
    }
    table._textStart = static_cast<size_t>(textStart);
    table._bytes = std::move(bytes);
    const size_t textBytes = table._bytes.size() - table._textStart;
    uint32_t previous = 0;
    for (size_t i = 0; i <= cells; ++i) {
        const uint32_t at = table.offset(i);
        // Equal neighbours are allowed and mean an empty cell. The first offset must be 0 and the
        // last must equal the text's length, so no text is left unowned.
        if (at < previous || at > textBytes || (i == 0 && at != 0) || (i == cells && at != textBytes)) {
            error = "a cell outside the table's text";
            return std::nullopt;
        }
        previous = at;
    }
    // Must follow the offset check, because cell() depends on it. Strict order rules out duplicate
    // keys and is what find() needs for its binary search.
    for (size_t row = 1; row < table._rows; ++row)
        if (!(table.cell(row - 1, 0) < table.cell(row, 0))) {
            error = "keys out of order";
            return std::nullopt;
        }
    return table;
}

// The map sorts by the same string_view order that read() checks and find() searches. Its keys are
// views into rows, which outlive it. columns must be above zero, because read() refuses a table
// without columns.
LanguageTable LanguageTable::fromRows(const std::vector<ExcelItem>& rows, size_t columns) {
    std::map<std::string_view, const ExcelItem*> sorted;
    for (const auto& row : rows)
        if (!row.Items.empty()) sorted.emplace(row.Items[0], &row);  // the first row of a key stays
    std::string text;
    std::string bytes(kMagic);
    appendU32(bytes, static_cast<uint32_t>(sorted.size()));
    appendU32(bytes, static_cast<uint32_t>(columns));
    // Offset 0 opens the list, then each cell adds its end: "Play" and "Jogar" give 0, 4, 9.
    appendU32(bytes, 0);
    for (const auto& [key, row] : sorted)
        for (size_t column = 0; column < columns; ++column) {
            if (column < row->Items.size()) text += row->Items[column];
            // Written for a missing cell too; the repeated offset makes it empty and keeps later
            // cells in their columns.
            appendU32(bytes, static_cast<uint32_t>(text.size()));
        }
    bytes += text;
    std::string ignored;
    return *read(std::move(bytes), ignored);
}

// Narrows the half-open range from low to high until the key is met or the range is empty. A
// default table has no rows, so the loop never touches its empty bytes.
std::optional<std::string_view> LanguageTable::find(std::string_view key, size_t column) const {
    size_t low = 0, high = _rows;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const std::string_view candidate = cell(middle, 0);
        if (candidate == key) return column < _columns ? cell(middle, column) : std::string_view();
        if (candidate < key)
            low = middle + 1;
        else
            high = middle;
    }
    return std::nullopt;
}

}  // namespace ToolUtil
