// Right-to-left lines: pieces in screen order, Latin words and numbers kept as left-to-right islands.
#include <gtest/gtest.h>

#include "app/desktop/BidiLine.h"

namespace {

using app::DirectionalPiece;
using app::visualPieces;

struct BidiCase {
    const char* line;
    std::vector<std::pair<std::string, bool>> pieces;  // text, right to left
};

TEST(BidiLine, RightToLeftLinesReverseTheirPiecesAndKeepLatinIslands) {
    const std::vector<BidiCase> cases{
        {"Level Mode", {{"Level Mode", false}}},
        {"ผ่านด่าน!", {{"ผ่านด่าน!", false}}},
        {"وضع المستويات", {{"وضع المستويات", true}}},
        {"استلام x2", {{"x2", false}, {"استلام ", true}}},
        {"سحب 0.1BTC في ", {{" في ", true}, {"0.1BTC", false}, {"سحب ", true}}},
        {"سيتم تسليم iPhone 12 Pro بعد", {{" بعد", true}, {"iPhone 12 Pro", false}, {"سيتم تسليم ", true}}},
    };
    for (const BidiCase& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::pair<std::string, bool>> got;
        for (const DirectionalPiece& piece : visualPieces(c.line)) got.emplace_back(piece.text, piece.rightToLeft);
        EXPECT_EQ(got, c.pieces);
    }
}

}  // namespace
