// An SDL surface freed with its owner.
#pragma once

#include <SDL.h>

#include <memory>

namespace app {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace app
