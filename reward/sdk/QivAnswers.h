// Reading the reward server's answers: redeem, server time and settle. Anything malformed reads as nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QivNS {

struct QivRedeemAnswer {
    bool accepted = false;
    std::string msg;       // why a refused request was refused
    std::string reviewId;  // accepted only
    std::int64_t timestamp = 0;
};

// A redeem request as the settle answer lists it.
struct QivReviewState {
    enum class State { pending, approved, rejected, expired, withdrawn };
    std::string reviewId;
    std::string itemName;
    std::string itemCurrency;
    double itemValue = 0;
    State state = State::pending;
    std::string requestId;  // the module's own id; empty from older servers and for requests sent without one

    bool closed() const { return state == State::rejected || state == State::expired || state == State::withdrawn; }
};

struct QivSettleAnswer {
    std::vector<QivReviewState> requests;
    int skipped = 0;          // entries with missing or wrong members, left alone
    bool requestIds = false;  // the server keeps the module's request ids (and offers the withdraw call)
};

std::optional<QivRedeemAnswer> ParseRedeemAnswer(std::string_view text);
// Milliseconds since 1970 from {"timestamp": ms}.
std::optional<std::int64_t> ParseServerTime(std::string_view text);
std::optional<QivSettleAnswer> ParseSettleAnswer(std::string_view text);

}  // namespace QivNS
