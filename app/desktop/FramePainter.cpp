// A partial frame fills each damaged rectangle with the background and replays, clipped to it, every quad that
// touches it: inside the clip the pixels come out as a whole repaint would make them.
#include "app/desktop/FramePainter.h"

#include <utility>

namespace app {
namespace {

// Brings the back buffer up to the new frame and then shows it. paint compares the frame with the
// copy kept from the last call and redraws either everything or the damaged rectangles, leaving in
// _toPresent and _presentWhole what present is to show, so each present belongs to the paint
// before it. The comparison is used only while _kept holds, as damage is measured against pixels
// that must still be there. Partial passes can start from a texture of the unchanged bottom quads,
// built by prepareUnder.
bool overlaps(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

// Alpha is left out because the background is drawn with alpha 255 everywhere, so colours that
// differ only there paint alike.
bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Length of the common start of both lists: A B C against A B D C gives 2. When one list is the
// start of the other, the result is the shorter size.
std::size_t firstChange(const DrawList& before, const DrawList& after) {
    std::size_t i = 0;
    while (i < before.size() && i < after.size() && before[i].sameAs(after[i])) ++i;
    return i;
}

}  // namespace

FramePainter::FramePainter(SDL_Renderer* renderer, PartialPresent partial)
    : _renderer(renderer), _partial(std::move(partial)) {}

FramePainter::~FramePainter() {
    if (_under) SDL_DestroyTexture(_under);
}

void FramePainter::paint(const DrawList& frame, SDL_Color background, bool busy) {
    SDL_Point size{};
    SDL_GetRendererOutputSize(_renderer, &size.x, &size.y);
    const SDL_Rect window{0, 0, size.x, size.y};
    const bool sameBuffer = _kept && size.x == _size.x && size.y == _size.y && sameColour(background, _background);
    _toPresent.clear();
    _presentWhole = busy || !_partial.available();
    // A stale buffer alone forces a repaint but not a swap: the window rectangle is then copied,
    // the buffer survives, and the next frame can be partial.
    if (_presentWhole || !sameBuffer) {
        paintWhole(frame, background);
        _toPresent = {window};
    } else {
        std::vector<SDL_Rect> changed = damage(_shown, frame, window);
        // Clipped passes touch few pixels twice (rectangles overlap little), so only near the whole window does a
        // whole repaint win.
        if (100 * area(changed) > 85LL * size.x * size.y) {
            // In a 1000 by 800 window this branch is taken above 680,000 damaged pixels, 85% of
            // 800,000.
            paintWhole(frame, background);
            _toPresent = {window};
        } else {
            // With no damage the texture is not touched, since no pass would copy from it.
            const std::size_t under = changed.empty() ? 0 : prepareUnder(frame, firstChange(_shown, frame), size, background);
            // The fill must replace the old pixels, not mix with them.
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, 255);
            for (const SDL_Rect& rect : changed) {
                SDL_RenderSetClipRect(_renderer, &rect);
                if (under > 0) SDL_RenderCopy(_renderer, _under, &rect, &rect);
                else SDL_RenderFillRect(_renderer, &rect);
                // Quads need blending again, and the next rectangle's fill needs it off, hence the
                // switch on both sides of the replay.
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
                replay(frame, &rect, under);
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            }
            SDL_RenderSetClipRect(_renderer, nullptr);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            _painted = area(changed);
            _toPresent = std::move(changed);
        }
    }
    _shown = frame;
    _size = size;
    _background = background;
    // After a swap the back buffer's contents are undefined, so the next frame must be painted
    // whole.
    _kept = !_presentWhole;
}

void FramePainter::present() {
    // A partial frame without damage shows nothing at all, as the window already has the right
    // pixels.
    if (_presentWhole) SDL_RenderPresent(_renderer);
    else if (!_toPresent.empty()) _partial.present(_toPresent);
}

void FramePainter::paintWhole(const DrawList& frame, SDL_Color background) {
    SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, 255);
    SDL_RenderClear(_renderer);
    replay(frame, nullptr);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    _painted = static_cast<long long>(width) * height;
}

// List order is drawing order, so later quads land on top. The bounds test only saves work; the
// renderer's clip rectangle, set by the caller, is what limits the pixels.
void FramePainter::replay(const DrawList& frame, const SDL_Rect* clip, std::size_t from) {
    for (std::size_t i = from; i < frame.size(); ++i)
        if (!clip || overlaps(frame[i].bounds(), *clip)) renderQuad(_renderer, frame[i]);
}

// The result may be less than `unchanged`, and replay must start from the result. With 5 quads
// held and the first change at 8, the texture stays and 5 comes back; with the first change at 3,
// it is repainted with 3 quads.
std::size_t FramePainter::prepareUnder(const DrawList& frame, std::size_t unchanged, SDL_Point size, SDL_Color background) {
    if (unchanged == 0 || !SDL_RenderTargetSupported(_renderer)) return 0;
    const bool sameTexture = _under && size.x == _underSize.x && size.y == _underSize.y;
    // A held prefix stays while nothing in it changes, so changes that come and go above it cost no repaint.
    if (sameTexture && sameColour(background, _underBackground) && !_underQuads.empty() &&
        _underQuads.size() <= unchanged && firstChange(_underQuads, frame) == _underQuads.size())
        return _underQuads.size();
    if (!sameTexture) {
        if (_under) SDL_DestroyTexture(_under);
        _under = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
        // The new texture holds nothing yet; an empty list keeps a later call from reusing it if
        // painting fails below.
        _underQuads.clear();
        if (!_under) return 0;
        // Copied pixel for pixel and over everything: the held colours exactly.
        SDL_SetTextureBlendMode(_under, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_under, SDL_ScaleModeNearest);
        _underSize = size;
    }
    if (SDL_SetRenderTarget(_renderer, _under) != 0) return 0;
    SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, 255);
    SDL_RenderClear(_renderer);
    _underQuads.assign(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(unchanged));
    replay(_underQuads, nullptr);
    // The window must be the target again before paint fills its rectangles.
    SDL_SetRenderTarget(_renderer, nullptr);
    _underBackground = background;
    return unchanged;
}

}  // namespace app
