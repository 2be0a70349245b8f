// Fuzzes the bitcoin price answer: whatever the service sends, a price is finite and positive, a failure says why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/price/BtcPriceAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using price::BtcPriceAnswer;
    const auto answer = BtcPriceAnswer::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (answer.kind == BtcPriceAnswer::Kind::Price && !(std::isfinite(answer.priceUsd) && answer.priceUsd > 0))
        __builtin_trap();
    if (answer.kind == BtcPriceAnswer::Kind::Failure && answer.error.empty()) __builtin_trap();
    return 0;
}
