// The visual order of a line that holds right-to-left script: Arabic and Hebrew read right to left, while
// embedded Latin words and numbers keep reading left to right.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct DirectionalPiece {
    std::string text;  // in logical order; a right-to-left piece is shaped (and so reversed) by the font engine
    bool rightToLeft = false;
};

// Pieces from left to right on screen. A line without right-to-left letters is one left-to-right piece.
std::vector<DirectionalPiece> visualPieces(std::string_view line);

}  // namespace app
