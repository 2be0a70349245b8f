// A small subset of the bidirectional algorithm: one right-to-left paragraph level with left-to-right islands.
#include "engine/core/BidiLine.h"

#include <algorithm>

#include "engine/core/Utf8.h"

namespace engine {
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

std::vector<DirectionalRange> visualRanges(std::string_view line) {
    struct Point {
        size_t start, end;
        Strength strength;
    };
    std::vector<Point> points;
    bool anyRightToLeft = false;
    for (size_t at = 0; at < line.size();) {
        const size_t start = at;
        const Strength strength = strengthOf(nextCodePoint(line, at));
        anyRightToLeft = anyRightToLeft || strength == Strength::RightToLeft;
        points.push_back({start, at, strength});
    }
    if (!anyRightToLeft) return {{0, line.size(), false}};

    // Left-to-right islands run from a strong left-to-right point to the last one before the next right-to-left
    // point; the neutrals around them belong to the right-to-left paragraph.
    std::vector<DirectionalRange> logical;
    size_t i = 0;
    while (i < points.size()) {
        if (points[i].strength == Strength::LeftToRight) {
            size_t last = i;
            for (size_t k = i; k < points.size() && points[k].strength != Strength::RightToLeft; ++k)
                if (points[k].strength == Strength::LeftToRight) last = k;
            logical.push_back({points[i].start, points[last].end, false});
            i = last + 1;
        } else {
            size_t k = i;
            while (k < points.size() && points[k].strength != Strength::LeftToRight) ++k;
            logical.push_back({points[i].start, points[k - 1].end, true});
            i = k;
        }
    }
    std::reverse(logical.begin(), logical.end());
    return logical;
}

std::vector<DirectionalPiece> visualPieces(std::string_view line) {
    std::vector<DirectionalPiece> pieces;
    for (const DirectionalRange& range : visualRanges(line))
        pieces.push_back({std::string(line.substr(range.start, range.end - range.start)), range.rightToLeft});
    return pieces;
}

std::vector<VisualSegment> visualSegments(const std::vector<std::string_view>& runs) {
    std::string line;
    std::vector<size_t> starts;  // byte where each run begins in the line
    for (std::string_view run : runs) {
        starts.push_back(line.size());
        line += run;
    }
    std::vector<VisualSegment> segments;
    for (const DirectionalRange& range : visualRanges(line)) {
        // The runs this range crosses, each cut to the range; a right-to-left range shows them right to left.
        std::vector<VisualSegment> parts;
        for (size_t r = 0; r < runs.size(); ++r) {
            const size_t from = std::max(range.start, starts[r]);
            const size_t to = std::min(range.end, starts[r] + runs[r].size());
            if (from < to) parts.push_back({r, line.substr(from, to - from), range.rightToLeft});
        }
        if (range.rightToLeft) std::reverse(parts.begin(), parts.end());
        segments.insert(segments.end(), parts.begin(), parts.end());
    }
    return segments;
}

}  // namespace engine
