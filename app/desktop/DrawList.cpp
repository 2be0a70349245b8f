// Damage between two frames' quads: a pixel outside every differing quad is covered by the same quads in the same
// order in both frames, so it ends up the same colour.
#include "app/desktop/DrawList.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

long long areaOf(const SDL_Rect& rect) { return static_cast<long long>(rect.w) * rect.h; }

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect united;
    SDL_UnionRect(&a, &b, &united);
    return united;
}

// The bounding box covers at most a tenth more than the two do together.
bool worthMerging(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect common{};
    const long long shared = SDL_IntersectRect(&a, &b, &common) ? areaOf(common) : 0;
    return 10 * areaOf(unite(a, b)) <= 11 * (areaOf(a) + areaOf(b) - shared);
}

// The smallest box holding `points`.
SDL_FRect boxAround(const SDL_FPoint* points, int count) {
    float left = points[0].x, right = left, top = points[0].y, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    return {left, top, right - left, bottom - top};
}

// Keeps the part of the convex polygon `points` where `a * u + b * v >= limit` (x holds u, y holds v).
int keepWhere(SDL_FPoint* points, int count, float a, float b, float limit) {
    SDL_FPoint kept[8];
    int size = 0;
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint p = points[i], q = points[(i + 1) % count];
        const float atP = a * p.x + b * p.y - limit, atQ = a * q.x + b * q.y - limit;
        if (atP >= 0) kept[size++] = p;
        if ((atP >= 0) != (atQ >= 0)) {
            const float t = atP / (atP - atQ);
            kept[size++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        }
    }
    std::copy(kept, kept + size, points);
    return size;
}

// The corners of the quad's texture coverage in window pixels, up to eight; -1 when the quad is no parallelogram.
int coveredCorners(const DrawnQuad& quad, SDL_FPoint (&out)[8]) {
    const SDL_FPoint* c = quad.corners;
    const float skewX = c[0].x + c[2].x - c[1].x - c[3].x, skewY = c[0].y + c[2].y - c[1].y - c[3].y;
    if (std::abs(skewX) > 0.01f || std::abs(skewY) > 0.01f || quad.maxU <= 0) return -1;
    const Coverage& k = *quad.coverage;
    // An octagon holds at most eight corners; each cut below adds at most one.
    int count = 4;
    out[0] = {k.minU, k.minV};
    out[1] = {k.maxU, k.minV};
    out[2] = {k.maxU, k.maxV};
    out[3] = {k.minU, k.maxV};
    count = keepWhere(out, count, 1, 1, k.minSum);
    count = keepWhere(out, count, -1, -1, -k.maxSum);
    count = keepWhere(out, count, 1, -1, k.minDiff);
    count = keepWhere(out, count, -1, 1, -k.maxDiff);
    const SDL_FPoint across{(c[1].x - c[0].x) / quad.maxU, (c[1].y - c[0].y) / quad.maxU};
    const SDL_FPoint down{c[3].x - c[0].x, c[3].y - c[0].y};
    for (int i = 0; i < count; ++i) {
        const float u = out[i].x, v = out[i].y;
        out[i] = {c[0].x + across.x * u + down.x * v, c[0].y + across.y * u + down.y * v};
    }
    return count;
}

}  // namespace

bool DrawnQuad::sameAs(const DrawnQuad& other) const {
    if (texture != other.texture || serial != other.serial || maxU != other.maxU || mode != other.mode) return false;
    if (color.r != other.color.r || color.g != other.color.g || color.b != other.color.b || color.a != other.color.a)
        return false;
    for (int i = 0; i < 4; ++i)
        if (corners[i].x != other.corners[i].x || corners[i].y != other.corners[i].y) return false;
    return true;
}

SDL_Rect DrawnQuad::bounds() const {
    SDL_FRect box = boxAround(corners, 4);
    if (coverage) {
        if (coverage->empty()) return {};
        SDL_FPoint covered[8];
        const int count = coveredCorners(*this, covered);
        if (count < 0) {
            // Not a parallelogram: the two triangles map the texture differently, so the corners bound it.
        } else if (count == 0) {
            return {};
        } else {
            const SDL_FRect inner = boxAround(covered, count);
            SDL_FRect both;
            if (!SDL_IntersectFRect(&box, &inner, &both)) return {};
            box = both;
        }
    }
    const int x = static_cast<int>(std::floor(box.x)) - 1, y = static_cast<int>(std::floor(box.y)) - 1;
    return {x, y, static_cast<int>(std::ceil(box.x + box.w)) + 1 - x, static_cast<int>(std::ceil(box.y + box.h)) + 1 - y};
}

std::vector<SDL_Rect> damage(const DrawList& before, const DrawList& after, const SDL_Rect& window, std::size_t maxRects) {
    // A rectangle absorbs another when their bounding box wastes little (a row of tiles becomes one strip, an
    // L of them stays two): each kept rectangle costs a pass over the list, each wasted pixel a repaint.
    std::vector<SDL_Rect> rects;
    const auto add = [&](const DrawnQuad& quad) {
        const SDL_Rect bounds = quad.bounds();
        SDL_Rect grown;
        if (!SDL_IntersectRect(&bounds, &window, &grown)) return;
        for (auto other = rects.begin(); other != rects.end();) {
            if (!worthMerging(grown, *other)) {
                ++other;
                continue;
            }
            grown = unite(grown, *other);
            rects.erase(other);
            other = rects.begin();
        }
        rects.push_back(grown);
    };
    for (std::size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        const bool inBefore = i < before.size(), inAfter = i < after.size();
        if (inBefore && inAfter && before[i].sameAs(after[i])) continue;
        if (inBefore) add(before[i]);
        if (inAfter) add(after[i]);
    }
    if (rects.size() > maxRects) {
        SDL_Rect all = rects.front();
        for (const SDL_Rect& rect : rects) all = unite(all, rect);
        rects = {all};
    }
    return rects;
}

void renderQuad(SDL_Renderer* renderer, const DrawnQuad& quad) {
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    if (quad.texture) SDL_SetTextureBlendMode(quad.texture, quad.mode);
    const SDL_Vertex vertices[4] = {
        {quad.corners[0], quad.color, {0, 0}},
        {quad.corners[1], quad.color, {quad.maxU, 0}},
        {quad.corners[2], quad.color, {quad.maxU, 1}},
        {quad.corners[3], quad.color, {0, 1}},
    };
    SDL_RenderGeometry(renderer, quad.texture, vertices, 4, kIndices, 6);
}

std::uint64_t nextTextureSerial() {
    static std::uint64_t last = 0;  // main thread only, like every texture
    return ++last;
}

long long area(const std::vector<SDL_Rect>& rects) {
    long long total = 0;
    for (const SDL_Rect& rect : rects) total += areaOf(rect);
    return total;
}

}  // namespace app
