// Fuzzes the redeem answer reader: an accepted answer always carries a review id, and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "reward/sdk/QivAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto answer = QivNS::ParseRedeemAnswer(text)) {
        if (answer->accepted && answer->reviewId.empty()) __builtin_trap();
        if (!answer->accepted && !answer->reviewId.empty()) __builtin_trap();
    }
    return 0;
}
