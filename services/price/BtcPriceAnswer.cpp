// The price answer's shape checks; nothing here throws, whatever the service sends.
#include "services/price/BtcPriceAnswer.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace price {
namespace {

BtcPriceAnswer failure(std::string why) {
    return {.kind = BtcPriceAnswer::Kind::Failure, .priceUsd = 0, .error = std::move(why)};
}

// The price as the service writes it: a JSON number, or text that is a whole number and nothing else.
bool readNumber(const nlohmann::json& value, double& number) {
    if (value.is_number()) {
        number = value.get<double>();
        return true;
    }
    if (!value.is_string()) return false;
    const auto& text = value.get_ref<const std::string&>();
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    return !text.empty() && error == std::errc{} && stop == end;
}

}  // namespace

BtcPriceAnswer BtcPriceAnswer::Parse(std::string_view body) {
    const nlohmann::json tree = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (tree.is_discarded()) return failure("the answer is not JSON");
    if (!tree.is_object()) return failure("the answer is not a JSON object");
    const auto data = tree.find("data");
    if (data == tree.end() || !data->is_array()) return failure("the answer has no \"data\" array");
    for (const auto& market : *data) {
        if (!market.is_object()) continue;
        const auto price = market.find("priceUsd");
        if (price == market.end()) continue;
        double number = 0;
        if (!readNumber(*price, number)) return failure("\"priceUsd\" is not a number: " + price->dump());
        if (!std::isfinite(number) || number <= 0)
            return failure("\"priceUsd\" is not a finite positive number: " + price->dump());
        return {.kind = Kind::Price, .priceUsd = number, .error = {}};
    }
    return {.kind = Kind::NoPrice, .priceUsd = 0, .error = {}};
}

}  // namespace price
