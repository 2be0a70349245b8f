// Fuzzes the configuration parser: any text either parses whole or is rejected, never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "reward/config/QivConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::setQuiet(true), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto config = QivNS::QivConfig::Parse(text)) {
        for (const auto& name : config->GetAllCurrency())
            if (!config->Find(name) || !config->GetAllItems(name)) __builtin_trap();
    }
    return 0;
}
