// The visual order of a line that holds right-to-left script: Arabic and Hebrew read right to left, while
// embedded Latin words and numbers keep reading left to right.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of the line in logical order, [start, end) in bytes; a right-to-left one is shaped (and so reversed)
// by the font engine.
struct DirectionalRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool rightToLeft = false;
};

struct DirectionalPiece {
    std::string text;
    bool rightToLeft = false;
};

// Ranges from left to right on screen. A line without right-to-left letters is one left-to-right range.
std::vector<DirectionalRange> visualRanges(std::string_view line);
// The same, as texts.
std::vector<DirectionalPiece> visualPieces(std::string_view line);

// A line made of style runs (a coloured value inside a sentence), ordered over the whole line: each piece is a
// part of one run, listed from left to right on screen.
struct VisualSegment {
    std::size_t run = 0;
    std::string text;
    bool rightToLeft = false;
};
std::vector<VisualSegment> visualSegments(const std::vector<std::string_view>& runs);

}  // namespace engine
