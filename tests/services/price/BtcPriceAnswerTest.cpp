// The price answer: which market gives the price, and which bodies are failures rather than "no price".
#include <gtest/gtest.h>

#include "services/price/BtcPriceAnswer.h"

using price::BtcPriceAnswer;
using Kind = BtcPriceAnswer::Kind;

// Feeds literal response bodies to BtcPriceAnswer::Parse and expects one of three outcomes: a
// usable price, a sound list without a price, or a failure. The first element of data that has a
// priceUsd key decides; elements without the key are passed over. The body is added to each
// message, so a failing row can be told from the others.
TEST(BtcPriceAnswer, ThePriceComesFromTheFirstMarketThatHasOne) {
    struct Case {
        const char* body;
        double price;
    };
    const Case cases[] = {
        {R"({"data":[{"priceUsd":"43250.1234"}]})", 43250.1234},
        {R"({"data":[{"priceUsd":43250.5}],"timestamp":1})", 43250.5},
        {R"({"data":[{"exchangeId":"a"},{"priceUsd":"2.5"},{"priceUsd":"9"}]})", 2.5},
        {R"({"data":[7,"x",null,[],{"priceUsd":"1e3"}]})", 1000},
        {R"({"data":[{"priceUsd":"0.000001"}]})", 0.000001},
    };
    for (const auto& c : cases) {
        const auto answer = BtcPriceAnswer::Parse(c.body);
        EXPECT_EQ(answer.kind, Kind::Price) << c.body << ": " << answer.error;
        EXPECT_DOUBLE_EQ(answer.priceUsd, c.price) << c.body;
    }
}

TEST(BtcPriceAnswer, ASoundListWithoutAnyPriceIsNoPriceNotAFailure) {
    // The key has to match exactly, so priceUsdX and PriceUsd do not count, and neither does an
    // element that is no object.
    for (const char* body : {R"({"data":[]})", R"({"data":[{"priceUsdX":"1"},{"PriceUsd":"2"},5]})"})
        EXPECT_EQ(BtcPriceAnswer::Parse(body).kind, Kind::NoPrice) << body;
}

TEST(BtcPriceAnswer, BodiesOfTheWrongShapeAndUnusablePricesAreFailures) {
    // Three groups: text that is not complete JSON, JSON without an array under data, and a price
    // that is not wholly a finite number above zero. A null price counts as present and fails, so
    // that market is not skipped. Blanks around the number are not trimmed, and 1e999 is beyond
    // the range of a double.
    const char* bodies[] = {
        "",
        "<html>busy</html>",
        R"({"data":[{"priceUsd":"1"})",
        R"([{"priceUsd":"1"}])",
        R"("data")",
        R"({"error":"rate limited"})",
        R"({"data":{"priceUsd":"1"}})",
        R"({"data":null})",
        // The first market with a price decides: a bad one is not skipped for a later good one.
        R"({"data":[{"priceUsd":"n/a"},{"priceUsd":"5"}]})",
        R"({"data":[{"priceUsd":""}]})",
        R"({"data":[{"priceUsd":" 5"}]})",
        R"({"data":[{"priceUsd":"5 USD"}]})",
        R"({"data":[{"priceUsd":null}]})",
        R"({"data":[{"priceUsd":true}]})",
        R"({"data":[{"priceUsd":"0"}]})",
        R"({"data":[{"priceUsd":-3}]})",
        R"({"data":[{"priceUsd":"inf"}]})",
        R"({"data":[{"priceUsd":"nan"}]})",
        R"({"data":[{"priceUsd":"1e999"}]})",
        R"({"data":[{"priceUsd":1e999}]})",
    };
    for (const char* body : bodies) {
        const auto answer = BtcPriceAnswer::Parse(body);
        EXPECT_EQ(answer.kind, Kind::Failure) << body;
        // A failure has to say why; the text is what tells these cases apart.
        EXPECT_FALSE(answer.error.empty()) << body;
    }
}
