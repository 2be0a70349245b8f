// A partial frame fills each damaged rectangle with the background and replays, clipped to it, every quad that
// touches it: inside the clip the pixels come out as a whole repaint would make them.
#include "app/desktop/FramePainter.h"

#include <utility>

namespace app {
namespace {

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

}  // namespace

FramePainter::FramePainter(SDL_Renderer* renderer, PartialPresent partial)
    : _renderer(renderer), _partial(std::move(partial)) {}

void FramePainter::paint(const DrawList& frame, SDL_Color background, bool busy) {
    SDL_Point size{};
    SDL_GetRendererOutputSize(_renderer, &size.x, &size.y);
    const SDL_Rect window{0, 0, size.x, size.y};
    const bool sameBuffer = _kept && size.x == _size.x && size.y == _size.y && background.r == _background.r &&
                            background.g == _background.g && background.b == _background.b;
    _toPresent.clear();
    _presentWhole = busy || !_partial.available();
    if (_presentWhole || !sameBuffer) {
        paintWhole(frame, background);
        _toPresent = {window};
    } else {
        std::vector<SDL_Rect> changed = damage(_shown, frame, window);
        // Clipped passes touch few pixels twice (rectangles overlap little), so only near the whole window does a
        // whole repaint win.
        if (100 * area(changed) > 85LL * size.x * size.y) {
            paintWhole(frame, background);
            _toPresent = {window};
        } else {
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, background.r, background.g, background.b, 255);
            for (const SDL_Rect& rect : changed) {
                SDL_RenderSetClipRect(_renderer, &rect);
                SDL_RenderFillRect(_renderer, &rect);
                SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
                replay(frame, &rect);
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
    _kept = !_presentWhole;
}

void FramePainter::present() {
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

void FramePainter::replay(const DrawList& frame, const SDL_Rect* clip) {
    for (const DrawnQuad& quad : frame)
        if (!clip || overlaps(quad.bounds(), *clip)) renderQuad(_renderer, quad);
}

}  // namespace app
