// Fuzzes the settle answer reader: every listed request it keeps has an id, a currency and a usable value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reward/sdk/QivAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto answer = QivNS::ParseSettleAnswer(text)) {
        if (answer->skipped < 0) __builtin_trap();
        for (const auto& request : answer->requests)
            if (request.reviewId.empty() || request.itemCurrency.empty() || !std::isfinite(request.itemValue) ||
                request.itemValue < 0)
                __builtin_trap();
    }
    return 0;
}
