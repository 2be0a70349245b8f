// The game's own PNG reading and writing give the pixels SDL_image gives.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/desktop/PngFile.h"

namespace {

// Checks the PNG code against SDL_image as an independent reader. Both sides are brought to 32-bit
// ARGB surfaces and compared byte by byte, for the shipped sprites and for a surface written and
// read back. Either reader returns null on failure, so the tests assert on the pointers before
// they dereference them for the comparison.
app::SurfacePtr sdlImageArgb(const std::filesystem::path& file) {
    app::SurfacePtr loaded{IMG_Load(file.c_str())};
    if (!loaded) return nullptr;
    return app::SurfacePtr{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
}

// Goes row by row, because two surfaces of equal size may have different pitches and the padding
// holds no pixels. Colour under full transparency has to match too. Both surfaces must have four
// bytes per pixel.
bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h) return false;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch, static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                        static_cast<std::size_t>(a.w) * 4) != 0)
            return false;
    return true;
}

// Palettes, grey, transparency chunks and colour profiles all occur among the shipped sprites.
TEST(PngFile, EveryShippedImageReadsAsSdlImageReadsIt) {
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(BRIXEL_SOURCE_DIR) + "/resources")) {
        if (entry.path().extension() != ".png") continue;
        std::string problem;
        const app::SurfacePtr ours = app::readPng(entry.path(), problem);
        const app::SurfacePtr theirs = sdlImageArgb(entry.path());
        ASSERT_NE(ours, nullptr) << entry.path() << ": " << problem;
        ASSERT_NE(theirs, nullptr) << entry.path();
        EXPECT_TRUE(samePixels(*ours, *theirs)) << entry.path();
        ++checked;
    }
    // Without a lower bound, a folder holding no PNG files would pass unnoticed.
    EXPECT_GT(checked, 50);
}

TEST(PngFile, AWrittenSurfaceReadsBackTheSame) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("brixel-png-" + std::to_string(::getpid()) + ".png");
    const app::SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_ARGB8888)};
    ASSERT_NE(surface, nullptr);
    // Rows of five 4-byte pixels need no padding, so one index can run through all three. No
    // channel overflows into the next: the last pixel is 0x8E3A6692. All are partly transparent,
    // so a change of colour by alpha would show.
    for (int i = 0; i < 15; ++i) static_cast<Uint32*>(surface->pixels)[i] = 0x80102030u + static_cast<Uint32>(i) * 0x01030507u;
    std::string problem;
    ASSERT_TRUE(app::writePng(*surface, file, problem)) << problem;
    const app::SurfacePtr back = app::readPng(file, problem);
    ASSERT_NE(back, nullptr) << problem;
    EXPECT_TRUE(samePixels(*surface, *back));
    // A mistake made alike in writing and reading would cancel out above; the second reader
    // reveals it.
    const app::SurfacePtr viaSdlImage = sdlImageArgb(file);
    ASSERT_NE(viaSdlImage, nullptr);
    EXPECT_TRUE(samePixels(*surface, *viaSdlImage));
    std::filesystem::remove(file);
}

TEST(PngFile, AMissingOrDamagedFileSaysWhy) {
    std::string problem;
    EXPECT_EQ(app::readPng("/nonexistent/brixel.png", problem), nullptr);
    EXPECT_FALSE(problem.empty());
    // Emptied so that the message checked next must come from the second failure: a file that
    // exists but holds no PNG.
    problem.clear();
    EXPECT_EQ(app::readPng(std::string(BRIXEL_SOURCE_DIR) + "/resources/Audio/go.wav", problem), nullptr);
    EXPECT_FALSE(problem.empty());
}

}  // namespace
