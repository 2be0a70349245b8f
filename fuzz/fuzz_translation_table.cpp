// Fuzzes the translation table reader: any text is either the table's shape or refused with a reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/localization/ExcelItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto table = ToolUtil::parseExcelManager(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!table && error.empty()) __builtin_trap();
    return 0;
}
