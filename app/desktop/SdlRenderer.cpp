// Sprites and texts as textured quads (SDL_RenderGeometry), so rotation, tint and fill come for free.
#include "app/desktop/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace app {
namespace {

// Turns sprites and lines of text into quads in window pixels, which go to the renderer or, while
// recording, into a draw list. Sprites are decoded by name and become textures when first drawn;
// text lines come from the text cache with their pixel sizes. Until a renderer is attached, the
// draw calls only start this preparation and return, so the same drawing pass can run before and
// after attaching.
SDL_Color toSdl(engine::Color color) {
    // Clamping first keeps the cast within a byte; 0.5 gives 127.5, which lround takes to 128.
    auto channel = [](float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

SDL_FPoint toPoint(engine::Vec2 v) { return {v.x, v.y}; }

engine::Vec2 lerp(engine::Vec2 a, engine::Vec2 b, float t) { return a + (b - a) * t; }

float length(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const engine::Screen& screen, std::filesystem::path resourcesDir,
                         FontSet& fonts)
    : _renderer(nullptr), _screen(screen), _resources(std::move(resourcesDir)), _texts(nullptr, fonts) {
    // The initialisers leave both this object and the text cache without a renderer, so attach is
    // the one place that sets the two together.
    if (renderer) attach(renderer);
}

SdlRenderer::~SdlRenderer() {
    // SDL frees a renderer's textures along with it, so this object has to be destroyed before the
    // renderer.
    for (auto& [name, sprite] : _sprites)
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
}

// Corners in window pixels: top-left, top-right, bottom-right, bottom-left, with texture coordinates to match.
void SdlRenderer::drawQuad(SDL_Texture* texture, std::uint64_t serial, const engine::Vec2 (&corners)[4], SDL_Color color,
                           float maxU, SDL_BlendMode mode, std::optional<Coverage> coverage) {
    const DrawnQuad quad{texture, serial, {toPoint(corners[0]), toPoint(corners[1]), toPoint(corners[2]), toPoint(corners[3])},
                         color, maxU, mode, coverage};
    if (_recording) {
        _recording->push_back(quad);
        return;
    }
    renderQuad(_renderer, quad);
}

void SdlRenderer::attach(SDL_Renderer* renderer) {
    _renderer = renderer;
    _texts.attach(renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Does nothing for a sprite that is already loaded or requested, so calling it on every pass is
// cheap. A name without a file gets an empty entry at once, which keeps it from being searched for
// again.
void SdlRenderer::requestDecode(std::string_view sprite) {
    if (_sprites.contains(sprite) || _decoder.requested(sprite)) return;
    if (auto file = _resources.locate(sprite, {".png"})) _decoder.request(std::string(sprite), std::move(*file));
    else _sprites.emplace(std::string(sprite), Sprite{});
}

// Never returns null: a failed decode or upload is stored as an entry without a texture, so it is
// not tried again. Map entries stay in place when others are added, so the pointer remains good.
SdlRenderer::Sprite* SdlRenderer::sprite(std::string_view name) {
    if (auto found = _sprites.find(name); found != _sprites.end()) return &found->second;
    requestDecode(name);
    // Finds the empty entry that requestDecode has just made for a missing file; without this
    // lookup the decoder would be asked for an image nobody requested.
    if (auto found = _sprites.find(name); found != _sprites.end()) return &found->second;
    DecodedImage image = _decoder.take(name);
    Sprite loaded;
    if (image.surface) {
        loaded.texture = SDL_CreateTextureFromSurface(_renderer, image.surface.get());
        if (!loaded.texture) engine::Logger{"SdlRenderer"}.line("cannot upload sprite ", name, ": ", SDL_GetError());
        loaded.serial = nextTextureSerial();
        loaded.opaque = image.opaque;
        loaded.coverage = image.coverage;
    }
    return &_sprites.emplace(std::string(name), loaded).first->second;
}

void SdlRenderer::drawSprite(std::string_view sprite, const engine::Quad& quad, engine::Color tint, float fill) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0 || tint.a <= 0) return;
    if (!_renderer) {
        if (!sprite.empty()) requestDecode(sprite);
        return;
    }
    const Sprite* drawn = sprite.empty() ? nullptr : this->sprite(sprite);
    // An empty name draws with these defaults: no texture, no coverage, and blending on because
    // opaque is false.
    const Sprite plain;
    if (!drawn) drawn = &plain;
    // Without blending, a fully covering pixel is only written: the same colour, for less work.
    const SDL_BlendMode mode = drawn->opaque && tint.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // World corners run counter-clockwise from bottom-left; the fill cuts the right edge towards the left.
    const engine::Vec2 bottomLeft = _screen.worldToScreen(quad.corners[0]);
    const engine::Vec2 bottomRight = _screen.worldToScreen(quad.corners[1]);
    const engine::Vec2 topRight = _screen.worldToScreen(quad.corners[2]);
    const engine::Vec2 topLeft = _screen.worldToScreen(quad.corners[3]);
    // The fill moves both right corners and also serves as the largest texture coordinate, so the
    // image is cut and not squeezed. At 0.25 the quad keeps its left quarter and shows the left
    // quarter of the texture.
    const engine::Vec2 corners[4] = {topLeft, lerp(topLeft, topRight, fill), lerp(bottomLeft, bottomRight, fill), bottomLeft};
    drawQuad(drawn->texture, drawn->serial, corners, toSdl(tint), fill, mode, drawn->texture ? drawn->coverage : std::nullopt);
}

int SdlRenderer::pixelSize(const engine::TextStyle& style) const {
    // At least 1 even for tiny text; a size of 24 at a scale of 1.5 gives 36. The result is part
    // of the cache key, so a new scale renders new lines instead of stretching old ones.
    return std::max(1, static_cast<int>(std::lround(style.size * _screen.scale())));
}

// Returns the widest line in world units, while the cache measures in pixels: lines of 30 and 50
// pixels at a scale of 2 give 25. The lines stay in the cache for a later draw.
float SdlRenderer::measureText(std::string_view text, const engine::TextStyle& style) {
    int widest = 0;
    std::size_t start = 0;
    // The comparison includes the end of the text, so a trailing newline yields one more, empty
    // line, and an empty text yields a single empty line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        widest = std::max(widest, _texts.line(std::string(text.substr(start, end - start)), pixelSize(style), style.bold).width);
        start = end + 1;
    }
    return static_cast<float>(widest) / _screen.scale();
}

void SdlRenderer::drawText(std::string_view text, const engine::Quad& box, const engine::TextStyle& style) {
    if (text.empty() || style.color.a <= 0) return;
    if (!_renderer) {
        // Rendered now into surfaces, ready to become textures once the renderer is there.
        measureText(text, style);
        return;
    }
    const engine::Vec2 topLeft = _screen.worldToScreen(box.corners[3]);
    const engine::Vec2 across = _screen.worldToScreen(box.corners[2]) - topLeft;
    const engine::Vec2 down = _screen.worldToScreen(box.corners[0]) - topLeft;
    const float boxWidth = length(across), boxHeight = length(down);
    if (boxWidth <= 0 || boxHeight <= 0) return;
    // Unit vectors along the box's own edges, so the pixel offsets below follow a rotated box. The
    // check above keeps the divisions away from zero.
    const engine::Vec2 right = across * (1 / boxWidth), below = down * (1 / boxHeight);

    std::vector<const TextTexture*> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(&_texts.line(std::string(text.substr(start, end - start)), pixelSize(style), style.bold));
        start = end + 1;
    }
    // Each line was just used, so adding the later ones evicts only older texts, never these.
    float height = 0;
    for (const auto* line : lines) height += static_cast<float>(line->height);
    // Centres the block of lines. It goes negative when the text is taller than the box, so the
    // excess is shared by both ends: 60 pixels of text in a box of 40 start at -10.
    float y = (boxHeight - height) / 2;
    for (const auto* line : lines) {
        const float w = static_cast<float>(line->width), h = static_cast<float>(line->height);
        float x = 0;
        if (style.align == engine::TextStyle::Align::Center) x = (boxWidth - w) / 2;
        if (style.align == engine::TextStyle::Align::Right) x = boxWidth - w;
        if (line->texture) {
            const engine::Vec2 origin = topLeft + right * x + below * y;
            const engine::Vec2 corners[4] = {origin, origin + right * w, origin + right * w + below * h, origin + below * h};
            drawQuad(line->texture, line->serial, corners, toSdl(style.color), 1, SDL_BLENDMODE_BLEND);
        }
        y += h;
    }
}

}  // namespace app
