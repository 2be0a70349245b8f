// Right-to-left lines: pieces in screen order, Latin words and numbers kept as left-to-right islands.
#include <gtest/gtest.h>

#include <tuple>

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

TEST(BidiLine, StyleRunsOfALineAreOrderedOverTheWholeLine) {
    struct RunCase {
        std::vector<std::string_view> runs;
        std::vector<std::tuple<size_t, std::string, bool>> segments;  // run, text, right to left; left to right on screen
    };
    const std::vector<RunCase> cases{
        {{"Get ", "$5", " now"}, {{0, "Get ", false}, {1, "$5", false}, {2, " now", false}}},
        {{"شاهد ", "30", " فيديو"}, {{2, " فيديو", true}, {1, "30", false}, {0, "شاهد ", true}}},
        // One right-to-left stretch over two runs: the later run stands left of the earlier one.
        {{"اجمع ", "المزيد"}, {{1, "المزيد", true}, {0, "اجمع ", true}}},
        {{"سحب 0.1", "BTC في"}, {{1, " في", true}, {0, "0.1", false}, {1, "BTC", false}, {0, "سحب ", true}}},
    };
    for (const RunCase& c : cases) {
        std::vector<std::tuple<size_t, std::string, bool>> got;
        for (const auto& segment : engine::visualSegments(c.runs)) got.emplace_back(segment.run, segment.text, segment.rightToLeft);
        EXPECT_EQ(got, c.segments);
    }
}

}  // namespace
