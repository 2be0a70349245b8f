// GLX entry points looked up through SDL, so nothing links against libGL directly.
#include "app/desktop/PartialPresent.h"

#include <X11/Xlib.h>

#include <cstring>
#include <string_view>

namespace app {
namespace {

// Finds out whether parts of the back buffer can be copied to the window and wraps the copy in a
// callback. The checks run from video driver and renderer through entry points to the extension
// list, and the first that fails gives the unavailable object.
bool listed(const char* extensions, std::string_view name) {
    for (std::string_view rest = extensions ? extensions : ""; !rest.empty();) {
        // Whole names are compared, so a longer name with the same start does not match. In "AB
        // CD" the first pass compares 2 characters and removes 3; the last name has no space, and
        // both limits stop at its end.
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == name) return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

}  // namespace

PartialPresent PartialPresent::of(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0 || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::strcmp(info.name, "opengl") != 0)
        return {};
    using QueryExtensions = const char* (*)(void* display, int screen);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    const auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    const auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    // A non-null GLX pointer does not prove support, so the extension list is consulted as well.
    if (!query || !display || !drawable || !copy) return {};
    SDL_RenderFlush(renderer);  // makes the renderer's context current
    void* x11 = display();
    if (!x11 || !listed(query(x11, XDefaultScreen(static_cast<Display*>(x11))), "GLX_MESA_copy_sub_buffer")) return {};
    // The callback keeps the raw renderer pointer, so the renderer must outlive it.
    return PartialPresent([=](const std::vector<SDL_Rect>& rects) {
        SDL_RenderFlush(renderer);
        // The height turns the rows over: in a window 600 high, a rectangle at y 100 and 50 high
        // is copied from row 450.
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        // GLX counts rows from the bottom.
        for (const SDL_Rect& rect : rects) copy(display(), drawable(), rect.x, height - rect.y - rect.h, rect.w, rect.h);
    });
}

}  // namespace app
