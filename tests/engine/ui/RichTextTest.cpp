// Rich-text runs: nesting, merging, and malformed markup shown as it was written.
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// Runs a table of markup strings through the parser and compares the resulting runs by text,
// colour and size. The base opacity is 0.5 rather than 1, so a colour tag that dropped or replaced
// it would show up in the comparison.
const Color kBase{1, 1, 1, 0.5f};
const Color kRed{1, 0, 0, 0.5f};    // "#FF0000" at the base opacity
const Color kGreen{0, 1, 0, 0.5f};  // "#00FF00"

struct Case {
    const char* markup;
    std::vector<TextRun> runs;
};

}  // namespace

// The parameter is one row of the table below, so a failing row is reported as a test of its own.
class RichTextParse : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextParse, GivesStyledRuns) {
    EXPECT_EQ(RichText::parse(GetParam().markup, kBase, 40), GetParam().runs) << GetParam().markup;
}

// A tag's own alpha multiplies the base: 80 hex is 128, so 128 / 255 * 0.5 gives about 0.25. An
// inner tag changes one property and inherits the other, and its close restores the outer style,
// as in red, green, red. A closing tag that does not match the innermost open one stays as text.
// Sizes must be positive and fit a float, which 1e40 does not.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    ::testing::Values(
        Case{"plain", {{"plain", kBase, 40}}},
        Case{"", {}},
        Case{"a<color=#FF0000>red</color>b", {{"a", kBase, 40}, {"red", kRed, 40}, {"b", kBase, 40}}},
        Case{"<color=#ff000080>x</color>", {{"x", Color{1, 0, 0, 128.0f / 255 * 0.5f}, 40}}},
        Case{"<size=60>big <color=#00FF00>green</color></size> end",
             {{"big ", kBase, 60}, {"green", kGreen, 60}, {" end", kBase, 40}}},
        Case{"<color=#FF0000>a<color=#00FF00>b</color>c</color>", {{"a", kRed, 40}, {"b", kGreen, 40}, {"c", kRed, 40}}},
        // Open tags run to the end; empty styled spans vanish; same-style neighbours merge.
        Case{"<color=#FF0000>open", {{"open", kRed, 40}}},
        Case{"a<size=10></size>b", {{"ab", kBase, 40}}},
        Case{"\"<color=\"#FF0000\">q</color>", {{"\"", kBase, 40}, {"q", kRed, 40}}},
        // Malformed: shown literally, the rest still parsed.
        Case{"<b>bold</b>", {{"<b>bold</b>", kBase, 40}}},
        Case{"<color=red>x</color>", {{"<color=red>x</color>", kBase, 40}}},
        Case{"<color=#12345>x", {{"<color=#12345>x", kBase, 40}}},
        Case{"<size=-3>x<size=0>y<size=abc>z<size=>", {{"<size=-3>x<size=0>y<size=abc>z<size=>", kBase, 40}}},
        Case{"stray </color> close", {{"stray </color> close", kBase, 40}}},
        Case{"<color=#FF0000>a</size>b</color>", {{"a</size>b", kRed, 40}}},
        Case{"1 < 2 <<color=#FF0000>x", {{"1 < 2 <", kBase, 40}, {"x", kRed, 40}}},
        Case{"unterminated <color=#FF0000", {{"unterminated <color=#FF0000", kBase, 40}}},
        Case{"<", {{"<", kBase, 40}}},
        Case{"<size=1e40>x", {{"<size=1e40>x", kBase, 40}}}));

// The unknown <b> survives, matching how the parser treats it.
TEST(RichTextPlain, StripsOnlyRealTags) {
    EXPECT_EQ(RichText::plain("Collect <color=#FFCC00><size=50>$5.00</size></color> now <b>!"), "Collect $5.00 now <b>!");
}
