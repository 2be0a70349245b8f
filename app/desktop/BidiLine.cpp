// A small subset of the bidirectional algorithm: one right-to-left paragraph level with left-to-right islands.
#include "app/desktop/BidiLine.h"

#include <algorithm>

#include "engine/core/Utf8.h"

namespace app {
namespace {

enum class Strength { RightToLeft, LeftToRight, Neutral };

Strength strengthOf(char32_t code) {
    if ((code >= 0x0590 && code <= 0x08FF) || (code >= 0xFB1D && code <= 0xFDFF) || (code >= 0xFE70 && code <= 0xFEFF))
        return Strength::RightToLeft;
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
        (code >= 0x00C0 && code != 0x00D7 && code != 0x00F7 && code < 0x2000) || (code >= 0x2E80))
        return Strength::LeftToRight;
    return Strength::Neutral;
}

}  // namespace

std::vector<DirectionalPiece> visualPieces(std::string_view line) {
    struct Point {
        size_t start, end;
        Strength strength;
    };
    std::vector<Point> points;
    bool anyRightToLeft = false;
    for (size_t at = 0; at < line.size();) {
        const size_t start = at;
        const Strength strength = strengthOf(engine::nextCodePoint(line, at));
        anyRightToLeft = anyRightToLeft || strength == Strength::RightToLeft;
        points.push_back({start, at, strength});
    }
    if (!anyRightToLeft) return {{std::string(line), false}};

    // Left-to-right islands run from a strong left-to-right point to the last one before the next right-to-left
    // point; the neutrals around them belong to the right-to-left paragraph.
    std::vector<DirectionalPiece> logical;
    size_t i = 0;
    while (i < points.size()) {
        if (points[i].strength == Strength::LeftToRight) {
            size_t last = i;
            for (size_t k = i; k < points.size() && points[k].strength != Strength::RightToLeft; ++k)
                if (points[k].strength == Strength::LeftToRight) last = k;
            logical.push_back({std::string(line.substr(points[i].start, points[last].end - points[i].start)), false});
            i = last + 1;
        } else {
            size_t k = i;
            while (k < points.size() && points[k].strength != Strength::LeftToRight) ++k;
            logical.push_back({std::string(line.substr(points[i].start, points[k - 1].end - points[i].start)), true});
            i = k;
        }
    }
    std::reverse(logical.begin(), logical.end());
    return logical;
}

}  // namespace app
