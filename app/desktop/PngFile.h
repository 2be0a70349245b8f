// PNG files to and from ARGB8888 surfaces through libpng.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "app/desktop/SurfacePtr.h"

namespace app {

// Null with `problem` set when the file cannot be read.
SurfacePtr readPng(const std::filesystem::path& file, std::string& problem);
// `surface` is ARGB8888. False with `problem` set when the file cannot be written.
bool writePng(const SDL_Surface& surface, const std::filesystem::path& file, std::string& problem);

}  // namespace app
