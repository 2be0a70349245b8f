// Reads the bitcoin price in US dollars out of the price service's answer to "/v2/assets/bitcoin/markets".
#pragma once

#include <string>
#include <string_view>

namespace price {

struct BtcPriceAnswer {
    enum class Kind {
        Price,    // priceUsd holds the price
        NoPrice,  // a sound answer in which no market has "priceUsd": the shown text stays, no retry
        Failure,  // not a usable answer (error says why): counts as a failed request
    };

    Kind kind = Kind::Failure;
    double priceUsd = 0;
    std::string error;
    bool reached = true;  // false when the request itself failed (network or HTTP error), so there is no body

    // The body must be a JSON object whose "data" member is an array; the first element that has "priceUsd" gives
    // the price, as a number or as text holding one, and it must be a finite positive number.
    static BtcPriceAnswer Parse(std::string_view body);
};

}  // namespace price
