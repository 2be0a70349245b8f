// libpng's simplified API: BGRA bytes are ARGB8888 words on a little-endian machine, RGBA bytes ABGR8888 ones.
#include "app/desktop/PngFile.h"

#include <png.h>

#include <cstring>

namespace app {
namespace {

// Moves pixels between PNG files and surfaces without an intermediate buffer: readPng learns the
// size from the header, creates the surface and has libpng decode into it, and writePng hands over
// the surface's own pixels. The layouts rest on the byte order checked here.
static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "BGRA bytes are ARGB8888 words only on little-endian machines");

}  // namespace

SurfacePtr readPng(const std::filesystem::path& file, std::string& problem, Uint32 format) {
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) {
        problem = "no such surface format for PNG files";
        return nullptr;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Only the header is read at this point, which gives the size the surface needs.
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        problem = image.message;
        return nullptr;
    }
    // Set after the header is read, this replaces the file's own format, so grey or palette images
    // also arrive as four bytes per pixel.
    image.format = format == SDL_PIXELFORMAT_ARGB8888 ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA;
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height),
                                                      32, format)};
    if (!surface) {
        problem = SDL_GetError();
        // libpng still holds its read state here; the finishing call releases it itself, even when
        // it fails.
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        problem = image.message;
        return nullptr;
    }
    return surface;
}

bool writePng(const SDL_Surface& surface, const std::filesystem::path& file, std::string& problem) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.w);
    image.height = static_cast<png_uint_32>(surface.h);
    // Nothing checks the surface's format: ABGR8888 pixels would be written with red and blue
    // exchanged.
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&image, file.c_str(), 0, surface.pixels, surface.pitch, nullptr)) {
        problem = image.message;
        return false;
    }
    return true;
}

}  // namespace app
