// Answer readers: every member is checked for presence and type before it is used.
#include "reward/sdk/QivAnswers.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "reward/sdk/QivJson.h"

namespace QivNS {
namespace {

using nlohmann::json;

// Turns server answers into typed results without throwing on malformed text. Each parser first
// requires a JSON object, then looks members up through helpers that report a missing member as
// null, and returns nullopt when something it needs is absent or of the wrong type. The settle
// parser is more lenient inside its list, where a bad entry is counted and the rest are kept.
const json* member(const json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// A missing member and one of another type both give nullopt; callers with an optional text turn
// that into an empty string.
std::optional<std::string> stringMember(const json& object, const char* name) {
    const json* value = member(object, name);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// The match is exact and case-sensitive, and an unknown word makes the whole entry unusable.
std::optional<QivReviewState::State> stateOf(const std::string& text) {
    using State = QivReviewState::State;
    if (text == "pending") return State::pending;
    if (text == "approved") return State::approved;
    if (text == "rejected") return State::rejected;
    if (text == "expired") return State::expired;
    if (text == "withdrawn") return State::withdrawn;
    return std::nullopt;
}

std::optional<QivReviewState> reviewStateOf(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto reviewId = stringMember(entry, "reviewId");
    auto itemName = stringMember(entry, "itemName");
    auto currency = stringMember(entry, "itemCurrency");
    const auto stateText = stringMember(entry, "state");
    const json* value = member(entry, "itemValue");
    // All presence checks come before the first dereference below. An empty reviewId or currency
    // counts as missing, while an empty itemName is accepted.
    if (!reviewId || reviewId->empty() || !itemName || !currency || currency->empty() || !stateText || !value ||
        !value->is_number())
        return std::nullopt;
    const auto state = stateOf(*stateText);
    const double itemValue = value->get<double>();
    // Zero is a valid amount; negative and non-finite ones are not.
    if (!state || !std::isfinite(itemValue) || itemValue < 0) return std::nullopt;
    // A request id of the wrong type reads as none: the entry then follows the rule for entries without one.
    return QivReviewState{std::move(*reviewId), std::move(*itemName), std::move(*currency), itemValue, *state,
                          stringMember(entry, "requestId").value_or("")};
}

}  // namespace

std::optional<QivRedeemAnswer> ParseRedeemAnswer(std::string_view text) {
    // The last argument turns exceptions off: broken text gives a discarded value, which is not an
    // object and so fails the next check.
    const json answer = json::parse(text, nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    const json* success = member(answer, "isSuccess");
    if (!success || !success->is_boolean()) return std::nullopt;
    QivRedeemAnswer result;
    // A refusal is a readable answer, not a parse failure, so it returns a result even when msg is
    // absent.
    if (!success->get<bool>()) {
        result.msg = stringMember(answer, "msg").value_or("");
        return result;
    }
    const json* data = member(answer, "data");
    if (!data || !data->is_object()) return std::nullopt;
    auto reviewId = stringMember(*data, "reviewId");
    const json* timestamp = member(*data, "timestamp");
    if (!reviewId || reviewId->empty() || !timestamp) return std::nullopt;
    const auto seconds = WholeNumber(*timestamp);
    if (!seconds) return std::nullopt;
    // Set only after every check has passed, so an accepted answer always has a reviewId and a
    // whole-number timestamp.
    result.accepted = true;
    result.reviewId = std::move(*reviewId);
    result.timestamp = *seconds;
    return result;
}

std::optional<std::int64_t> ParseServerTime(std::string_view text) {
    const json answer = json::parse(text, nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    const json* timestamp = member(answer, "timestamp");
    return timestamp ? WholeNumber(*timestamp) : std::nullopt;
}

std::optional<QivSettleAnswer> ParseSettleAnswer(std::string_view text) {
    const json answer = json::parse(text, nullptr, false);
    if (!answer.is_object()) return std::nullopt;
    const json* success = member(answer, "isSuccess");
    // Each failed step yields null and the next one passes it on, so the single test of requests
    // covers the whole chain, including isSuccess being false.
    const json* data = success && success->is_boolean() && success->get<bool>() ? member(answer, "data") : nullptr;
    const json* requests = data && data->is_object() ? member(*data, "requests") : nullptr;
    if (!requests || !requests->is_array()) return std::nullopt;
    QivSettleAnswer result;
    // Dereferencing data is fine here because requests was found inside it. An absent or
    // non-boolean requestIds reads as false.
    const json* requestIds = member(*data, "requestIds");
    result.requestIds = requestIds && requestIds->is_boolean() && requestIds->get<bool>();
    for (const json& entry : *requests) {
        if (auto state = reviewStateOf(entry))
            result.requests.push_back(std::move(*state));
        else
            ++result.skipped;
    }
    return result;
}

}  // namespace QivNS
