// Puts a recorded frame on the window: whole, or, where the window can be shown in parts (`PartialPresent`),
// only the rectangles in which it differs from the frame shown before, the rest of the back buffer kept.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "app/desktop/DrawList.h"
#include "app/desktop/PartialPresent.h"

namespace app {

class FramePainter {
public:
    FramePainter(SDL_Renderer* renderer, PartialPresent partial);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    // Paints `frame` over `background` into the back buffer. `busy` frames (full rate: input, needed motion) are
    // painted whole and presented in step with the display; others repaint only what changed when they can.
    void paint(const DrawList& frame, SDL_Color background, bool busy);
    // Shows what `paint` painted.
    void present();

    // Pixels repainted by the last `paint`, for benchmarks and tests.
    long long paintedPixels() const { return _painted; }

private:
    void paintWhole(const DrawList& frame, SDL_Color background);
    void replay(const DrawList& frame, const SDL_Rect* clip, std::size_t from = 0);
    // How many of `frame`'s first quads `_under` holds, painting it with the first `unchanged` when it holds
    // none that fit; 0 when there is no such texture.
    std::size_t prepareUnder(const DrawList& frame, std::size_t unchanged, SDL_Point size, SDL_Color background);

    SDL_Renderer* _renderer;
    PartialPresent _partial;
    DrawList _shown;          // what the back buffer holds while `_kept`
    bool _kept = false;       // the back buffer still holds `_shown` (nothing swapped it away)
    SDL_Point _size{};        // of the back buffer `_shown` was painted at
    SDL_Color _background{};  // that `_shown` was painted over
    std::vector<SDL_Rect> _toPresent;
    // The quads below the first change (`_underQuads`, over the background), painted once into a texture the
    // size of the window: a partial pass copies them from it instead of repainting them.
    SDL_Texture* _under = nullptr;
    DrawList _underQuads;
    SDL_Point _underSize{};
    SDL_Color _underBackground{};
    bool _presentWhole = true;  // swap in step with the display rather than copying rectangles
    long long _painted = 0;
};

}  // namespace app
