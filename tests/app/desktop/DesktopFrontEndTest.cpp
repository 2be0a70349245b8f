// The desktop front end runs a tiny scene on SDL's dummy video driver and saves what it drew.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/desktop/DesktopFrontEnd.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

class DesktopFrontEndTest : public testsupport::EngineTest {};

TEST_F(DesktopFrontEndTest, ScreenshotShowsTheSceneInsideTheLetterbox) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& backdrop = engine.createObject("Backdrop").addComponent<engine::Image>();
    backdrop.setColor({0, 0.5f, 0, 1});
    backdrop.object().rect().size = {1080, 1920};
    auto& label = engine.createObject("Label").addComponent<engine::Text>();
    label.setText("Brixel");

    const auto file = std::filesystem::temp_directory_path() / ("brixel-shot-" + std::to_string(::getpid()) + ".png");
    app::DesktopOptions options;
    options.windowWidth = 300;  // wider than the canvas: bars left and right
    options.windowHeight = 400;
    options.screenshotFile = file;
    options.screenshotFrames = 3;
    ASSERT_EQ(app::runDesktop(engine, options), 0);

    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    auto at = [&](int x, int y) { return static_cast<const Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x] & 0xFFFFFF; };
    EXPECT_EQ(pixels->w, 300);
    EXPECT_EQ(pixels->h, 400);
    EXPECT_EQ(at(150, 390), 0x008000u);  // the canvas
    EXPECT_NE(at(2, 200), 0x008000u);    // a letterbox bar
    EXPECT_GE(engine.time().frameCount, 3u);
    SDL_FreeSurface(pixels);
    SDL_FreeSurface(shot);
    std::filesystem::remove(file);
}

}  // namespace
