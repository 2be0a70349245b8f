// PNG files to and from 32-bit surfaces through libpng.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

#include "app/desktop/SurfacePtr.h"

namespace app {

// An ARGB8888 or ABGR8888 surface; null with `problem` set when the file cannot be read.
SurfacePtr readPng(const std::filesystem::path& file, std::string& problem, Uint32 format = SDL_PIXELFORMAT_ARGB8888);
// `surface` is ARGB8888. False with `problem` set when the file cannot be written.
bool writePng(const SDL_Surface& surface, const std::filesystem::path& file, std::string& problem);

}  // namespace app
