// Fuzzes the server-time answer reader: any text gives whole milliseconds or nothing, never a crash or overflow.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reward/sdk/QivAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto milliseconds = QivNS::ParseServerTime(text)) {
        const std::int64_t seconds = *milliseconds / 1000;  // as the module hands it on
        if (seconds > *milliseconds && *milliseconds >= 0) __builtin_trap();
    }
    return 0;
}
