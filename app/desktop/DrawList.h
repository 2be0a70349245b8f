// One frame's drawing as the list of textured quads it sends to SDL, and the window rectangles in which two such
// lists can differ.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace app {

// Where an image has any alpha, in texture coordinates (0 to 1 across it) widened by a texel for filtering: an
// octagon bounded in u, v, u + v and u - v. A quad leaves every pixel outside its image's octagon as it was, so a
// turning ray wheel damages the box around its disc, not around its square.
struct Coverage {
    float minU = 0, maxU = 1, minV = 0, maxV = 1;
    float minSum = 0, maxSum = 2, minDiff = -1, maxDiff = 1;

    bool empty() const { return minU > maxU; }
};

struct DrawnQuad {
    SDL_Texture* texture = nullptr;  // null: a plain coloured quad
    std::uint64_t serial = 0;        // tells a texture from a later one that reuses its address
    SDL_FPoint corners[4]{};         // window pixels: top-left, top-right, bottom-right, bottom-left
    SDL_Color color{};
    float maxU = 1;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    std::optional<Coverage> coverage;  // of the texture; none: the whole quad counts

    bool sameAs(const DrawnQuad& other) const;
    // The pixels it may touch, with a pixel to spare around the edges.
    SDL_Rect bounds() const;
};

// Sends one quad to SDL.
void renderQuad(SDL_Renderer* renderer, const DrawnQuad& quad);

using DrawList = std::vector<DrawnQuad>;

// A number no other texture of this run got, for `DrawnQuad::serial`.
std::uint64_t nextTextureSerial();

// Rectangles covering every pixel whose colour can differ between `before` and `after` drawn over the same
// background: quads are compared in drawing order, and each one that differs damages where it was and where it
// is. Rectangles whose bounding box wastes little are merged (others may overlap); past `maxRects` all become
// their bounding box. Clipped to `window`.
std::vector<SDL_Rect> damage(const DrawList& before, const DrawList& after, const SDL_Rect& window, std::size_t maxRects = 32);

// The rectangles' areas added up (overlaps count twice).
long long area(const std::vector<SDL_Rect>& rects);

}  // namespace app
