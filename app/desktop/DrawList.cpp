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
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const SDL_FPoint& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    const int x = static_cast<int>(std::floor(left)) - 1, y = static_cast<int>(std::floor(top)) - 1;
    return {x, y, static_cast<int>(std::ceil(right)) + 1 - x, static_cast<int>(std::ceil(bottom)) + 1 - y};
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
