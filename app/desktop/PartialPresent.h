// Shows only some rectangles of the back buffer and leaves the back buffer as it was, so the next frame need only
// repaint what changes. Found on Mesa's GLX under X11 (GLX_MESA_copy_sub_buffer); elsewhere it is unavailable and
// frames are presented whole.
#pragma once

#include <SDL.h>

#include <functional>
#include <utility>
#include <vector>

namespace app {

class PartialPresent {
public:
    // Copies rectangles (window pixels, top-left origin) of the drawing so far to the window.
    using Show = std::function<void(const std::vector<SDL_Rect>&)>;

    PartialPresent() = default;  // unavailable
    explicit PartialPresent(Show show) : _show(std::move(show)) {}
    // For SDL's OpenGL renderer on X11 with the extension; unavailable for any other.
    static PartialPresent of(SDL_Renderer* renderer);

    bool available() const { return static_cast<bool>(_show); }
    void present(const std::vector<SDL_Rect>& rects) const { _show(rects); }

private:
    Show _show;
};

}  // namespace app
