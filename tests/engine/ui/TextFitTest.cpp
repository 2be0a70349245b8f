// Best-fit layout: shrink first, wrap at words (or between CJK and Thai clusters) once shrinking is not enough.
#include <gtest/gtest.h>

#include "engine/core/Utf8.h"
#include "engine/ui/TextFit.h"

using namespace engine;

namespace {

// Every code point is half its size wide.
class HalfWidthRenderer : public Renderer {
public:
    // Drawing can stay empty because these tests look only at the returned layout.
    void drawSprite(std::string_view, const Quad&, Color, float) override {}
    void drawText(std::string_view, const Quad&, const TextStyle&) override {}
    // Counts code points rather than bytes, so a Japanese character of three bytes is as wide as a
    // Latin letter. nextCodePoint moves the position on, which is what ends the loop.
    float measureText(std::string_view text, const TextStyle& style) override {
        size_t at = 0, count = 0;
        while (at < text.size()) {
            nextCodePoint(text, at);
            ++count;
        }
        return static_cast<float>(count) * style.size / 2;
    }
};

// Joins the runs of each line, so expectations can be written as plain lines whatever the number
// of runs.
std::vector<std::string> texts(const TextLayout& layout) {
    std::vector<std::string> result;
    for (const auto& line : layout.lines) {
        std::string joined;
        for (const auto& run : line) joined += run.text;
        result.push_back(joined);
    }
    return result;
}

// Text and box are the input; factor, lines and fits are what the layout must report.
struct FitCase {
    const char* name;
    const char* text;
    Vec2 box;
    float factor;
    std::vector<std::string> lines;
    bool fits;
};

// "Level Mode" is 200 wide, so 150 / 200 gives 0.75 on one line. "Continue video" needs 140 even
// at half size, more than 120, so it wraps; its longest word then sets the factor, 120 / 160 =
// 0.75. For the Japanese text the height decides: three lines of 48 in 120 give 0.83. The 13
// letters of the last case still take 130 of 60 at the minimum and have no place to break.
TEST(TextFit, ShrinksThenWrapsThenReportsWhatDoesNotFit) {
    // Size 40: one character is 20 wide, one line 48 tall; the minimum is half the size.
    const std::vector<FitCase> cases{
        {"fits as it is", "Start", {200, 60}, 1, {"Start"}, true},
        {"shrinks to the width", "Level Mode", {150, 60}, 0.75f, {"Level Mode"}, true},
        {"wraps at the space once the minimum is too wide", "Continue video", {120, 120}, 0.75f, {"Continue", "video"}, true},
        {"Japanese wraps between characters", "続ける動画です", {60, 120}, 0.83f, {"続ける", "動画で", "す"}, true},
        {"Thai keeps its marks and leading vowels on their consonants", "ต่อไป", {30, 200}, 0.76f, {"ต่", "อ", "ไป"}, true},
        {"too long even wrapped at the minimum", "Unbelieveable", {60, 30}, 0.5f, {"Unbelieveable"}, false},
    };
    HalfWidthRenderer renderer;
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextFitRequest request;
        request.box = c.box;
        request.baseSize = 40;
        request.shrink = true;
        request.minFactor = 0.5f;
        const TextLayout layout = TextFit::fit({{{c.text, {}, 40}}}, request, renderer);
        EXPECT_EQ(texts(layout), c.lines);
        EXPECT_EQ(layout.fits, c.fits);
        EXPECT_NEAR(layout.factor, c.factor, 0.01f);
        if (c.fits) {
            // Allows half a unit of slack for rounding in the search for a factor.
            EXPECT_LE(layout.width, c.box.x + 0.5f);
            EXPECT_LE(layout.height, c.box.y + 0.5f);
        }
    }
}

// Shrinking is not requested, so the factor stays 1 and the scale alone halves the size. Ten
// letters of 10 units make exactly 100, which still fits; the same word in a box of 90 is reported
// as overflowing.
TEST(TextFit, WithoutBestFitTheTextKeepsItsSizeAndSaysItOverflows) {
    HalfWidthRenderer renderer;
    TextFitRequest request;
    request.box = {100, 60};
    request.baseSize = 40;
    request.scale = 0.5f;  // drawn at half scale: 20 per character becomes 10
    const TextLayout layout = TextFit::fit({{{"Fortsetzen", {}, 40}}, {{"x", {}, 40}}}, request, renderer);
    EXPECT_EQ(layout.factor, 1);
    EXPECT_FLOAT_EQ(layout.width, 100);
    EXPECT_FLOAT_EQ(layout.height, 48) << "two lines of 24";
    EXPECT_TRUE(layout.fits);
    request.box.x = 90;
    EXPECT_FALSE(TextFit::fit({{{"Fortsetzen", {}, 40}}}, request, renderer).fits);
}

}  // namespace
