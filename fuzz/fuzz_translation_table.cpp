// Fuzzes the translation table readers: any bytes are either the table's shape or refused with a reason, and a
// compact table that is accepted answers every lookup inside its own bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/localization/ExcelItem.h"
#include "services/localization/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto table = ToolUtil::parseExcelManager(bytes, error);
    if (!table && error.empty()) __builtin_trap();

    error.clear();
    const auto compact = ToolUtil::LanguageTable::read(std::string(bytes), error);
    if (!compact && error.empty()) __builtin_trap();
    if (compact)
        for (std::string_view key : {std::string_view("GET"), bytes.substr(0, 8), bytes.substr(size / 2)})
            for (size_t column : {size_t(0), size_t(12), size_t(40)}) (void)compact->find(key, column);
    return 0;
}
