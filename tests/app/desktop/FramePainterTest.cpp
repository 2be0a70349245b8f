// Frames painted in parts: the damage between two frames' quads, and a frame repainted only there looking exactly
// like the same frame painted whole.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/desktop/DrawList.h"
#include "app/desktop/FontSet.h"
#include "app/desktop/FramePainter.h"
#include "app/desktop/SdlRenderer.h"
#include "tests/support/EngineFixture.h"

namespace {

// Tests partial repainting in two stages. The first compares pairs of quad lists and checks the
// rectangles reported as damaged, written out as text so that a case fits on one line. The second
// records frames from the real drawer, lets the painter repaint only the damage, then paints the
// same list whole on the same surface and demands identical pixels. The serial stands for the
// texture a quad shows, so a different serial alone makes a quad count as changed.
app::DrawnQuad quadAt(float left, float top, float size, std::uint64_t serial = 1) {
    app::DrawnQuad quad;
    quad.serial = serial;
    quad.corners[0] = {left, top};
    quad.corners[1] = {left + size, top};
    quad.corners[2] = {left + size, top + size};
    quad.corners[3] = {left, top + size};
    quad.color = {255, 255, 255, 255};
    return quad;
}

// No rectangles give an empty string, which is how the cases write "no damage".
std::string describe(const std::vector<SDL_Rect>& rects) {
    std::string text;
    for (const SDL_Rect& r : rects)
        text += "[" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h) + "]";
    return text;
}

// Damage reaches one pixel beyond a quad on every side: 10 to 30 becomes 9 to 31, hence 22 wide. A
// quad moved from 10 to 15 yields one rectangle from 9 to 36, hence 27. Clipping comes on top: 190
// to 210 widens to 189 and stops at the window's 200, hence 11.
TEST(DrawListDamage, CoversWhatChangedWhereItWasAndWhereItIs) {
    const SDL_Rect window{0, 0, 200, 200};
    const app::DrawnQuad backdrop = quadAt(0, 0, 200, 7);
    app::DrawnQuad tinted = quadAt(10, 10, 20);
    tinted.color.a = 128;
    app::DrawnQuad retextured = quadAt(10, 10, 20, 2);
    // Takes the quad by value, so the caller's quad keeps its colour.
    const auto dimmed = [](app::DrawnQuad quad) {
        quad.color.r = 100;
        return quad;
    };
    struct Case {
        const char* trace;
        app::DrawList before, after;
        std::string expected;
    };
    const Case cases[] = {
        {"nothing changed", {backdrop, quadAt(10, 10, 20)}, {backdrop, quadAt(10, 10, 20)}, ""},
        {"moved a little: one rectangle over both places", {backdrop, quadAt(10, 10, 20)}, {backdrop, quadAt(15, 10, 20)}, "[9,9 27x22]"},
        {"moved far: two rectangles", {backdrop, quadAt(10, 10, 20)}, {backdrop, quadAt(100, 100, 20)}, "[9,9 22x22][99,99 22x22]"},
        {"appeared", {backdrop}, {backdrop, quadAt(50, 50, 10)}, "[49,49 12x12]"},
        {"gone", {backdrop, quadAt(50, 50, 10)}, {backdrop}, "[49,49 12x12]"},
        {"another tint", {backdrop, quadAt(10, 10, 20)}, {backdrop, tinted}, "[9,9 22x22]"},
        {"another texture in the same place", {backdrop, quadAt(10, 10, 20)}, {backdrop, retextured}, "[9,9 22x22]"},
        {"a row of changes becomes one strip, an L of them stays in two parts",
         {backdrop, quadAt(0, 0, 20), quadAt(20, 0, 20), quadAt(0, 20, 20)},
         {backdrop, dimmed(quadAt(0, 0, 20)), dimmed(quadAt(20, 0, 20)), dimmed(quadAt(0, 20, 20))},
         "[0,0 41x21][0,19 21x22]"},
        {"half outside the window: clipped", {backdrop}, {backdrop, quadAt(190, -5, 20)}, "[189,0 11x16]"},
        {"an earlier quad changed: everything after it counts as changed too",
         {backdrop, quadAt(10, 10, 20), quadAt(100, 100, 20)},
         {quadAt(0, 0, 200, 8), quadAt(10, 10, 20), quadAt(100, 100, 20)},
         "[0,0 200x200]"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(app::damage(c.before, c.after, window)), c.expected) << c.trace;

    // An image with alpha only in its middle half, and one with none at all.
    app::Coverage middle;
    // The sum and difference limits are those the box itself implies: u + v runs from 0.25 + 0.25
    // to 0.75 + 0.75, and u - v from 0.25 - 0.75 to 0.75 - 0.25. The diagonals therefore cut
    // nothing further off.
    middle.minU = middle.minV = 0.25f;
    middle.maxU = middle.maxV = 0.75f;
    middle.minSum = 0.5f;
    middle.maxSum = 1.5f;
    middle.minDiff = -0.5f;
    middle.maxDiff = 0.5f;
    const auto covering = [](app::DrawnQuad quad, app::Coverage coverage) {
        quad.coverage = coverage;
        return quad;
    };
    // Each minimum lies above its maximum, so the ranges are empty and no point belongs to them.
    const app::Coverage nothing{1, 0, 1, 0, 2, 0, 1, -1};
    // The corners lie 28 pixels from the centre at 100,100. The middle half reaches 14 pixels, 86
    // to 114, and the one-pixel margin makes it 85 to 115, hence 30 × 30.
    app::DrawnQuad turned = covering(quadAt(0, 0, 0), middle);  // a 40-pixel square turned by 45 degrees
    turned.corners[0] = {100, 72};
    turned.corners[1] = {128, 100};
    turned.corners[2] = {100, 128};
    turned.corners[3] = {72, 100};
    // Coverage is placed along the quad's two edge directions, which works only while opposite
    // edges are parallel. Here the whole corner box counts: 72 to 128 by 72 to 140, plus the
    // margin.
    app::DrawnQuad skewed = turned;  // no parallelogram: the corners bound it
    skewed.corners[2] = {100, 140};
    app::DrawnQuad half = covering(quadAt(10, 10, 40), middle);  // filled to half its width
    // Corners and maxU shrink together, so the image is cut rather than squeezed: u = 0.25 still
    // lies at x = 20, and the alpha that would reach x = 40 ends at the cut, 30.
    half.corners[1].x = half.corners[2].x = 30;
    half.maxU = 0.5f;
    const Case covered[] = {
        {"moved: only where its image has alpha", {backdrop, covering(quadAt(10, 10, 40), middle)},
         {backdrop, covering(quadAt(14, 10, 40), middle)}, "[19,19 26x22]"},
        {"turned: the box around the turned middle", {backdrop}, {backdrop, turned}, "[85,85 30x30]"},
        {"skewed: its corners", {backdrop}, {backdrop, skewed}, "[71,71 58x70]"},
        {"cut by a fill: up to the cut", {backdrop}, {backdrop, half}, "[19,19 12x22]"},
        {"no alpha anywhere: nothing", {backdrop}, {backdrop, covering(quadAt(10, 10, 40), nothing)}, ""},
    };
    for (const Case& c : covered) EXPECT_EQ(describe(app::damage(c.before, c.after, window)), c.expected) << c.trace;

    // Past the rectangle budget, one bounding box.
    app::DrawList before{backdrop}, after{backdrop};
    // Five quads, 40 pixels apart, each move down by 10, which damages more separate places than
    // the three rectangles allowed. The single box spans 9 to 176 and 9 to 26.
    for (int i = 0; i < 5; ++i) {
        before.push_back(quadAt(10.0f + 40 * i, 10, 5));
        after.push_back(quadAt(10.0f + 40 * i, 20, 5));
    }
    EXPECT_EQ(describe(app::damage(before, after, window, 3)), "[9,9 167x17]");
}

// The software renderer draws straight into the surface, which thus serves as a back buffer the
// test can read and write back. Surface and screen exist before SetUp runs; only the renderer is
// made there.
class FramePainterTest : public ::testing::Test {
protected:
    // A 108 × 192 window over the 1080 × 1920 canvas, as the player's window is over it at a tenth of the size.
    engine::Screen screen{{1080, 1920}};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = nullptr;
    // One entry for each partial present, holding the rectangles handed over.
    std::vector<std::vector<SDL_Rect>> shown;

    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        screen.setWindowSize({108, 192});
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    // The renderer goes before the surface it draws into. The test's own fonts and drawer are
    // locals and are already gone when TTF_Quit runs.
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }
    std::vector<Uint32> pixels() const {
        // SDL may hold drawing commands back in a batch; without the flush the surface could still
        // show an older state.
        SDL_RenderFlush(renderer);
        std::vector<Uint32> all;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) all.push_back(static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]);
        return all;
    }
    // A menu-like frame: an opaque backdrop, a turning translucent sprite, a coin and a caption.
    static app::DrawList frame(app::SdlRenderer& drawer, float turn, float coinX) {
        app::DrawList list;
        drawer.record(&list);
        drawer.drawSprite("Sprites/Background_Menu", {{{0, 0}, {1080, 0}, {1080, 1920}, {0, 1920}}}, {1, 1, 1, 1}, 1);
        // Half the side, 300, turned by the angle; each corner is the centre 540,1200 plus or
        // minus these two. At angle 0 the square spans 240 to 840 and 900 to 1500.
        const float c = std::cos(turn) * 300, s = std::sin(turn) * 300;
        drawer.drawSprite("Sprites/Rays", {{{540 - c + s, 1200 - s - c}, {540 + c + s, 1200 + s - c}, {540 + c - s, 1200 + s + c}, {540 - c - s, 1200 - s + c}}},
                          {1, 1, 1, 0.5f}, 1);
        drawer.drawSprite("Sprites/Coin", {{{coinX, 300}, {coinX + 200, 300}, {coinX + 200, 500}, {coinX, 500}}}, {1, 1, 1, 1}, 1);
        engine::TextStyle style;
        style.size = 120;
        drawer.drawText("Brixel", {{{0, 1100}, {1080, 1100}, {1080, 1300}, {0, 1300}}}, style);
        // Recording has to end before the function returns, or the drawer would keep the address
        // of a local list.
        drawer.record(nullptr);
        return list;
    }
};

// The steps build on each other: a partial paint relies on what the previous step left in the back
// buffer, so their order matters.
TEST_F(FramePainterTest, AFrameRepaintedOnlyWhereItChangedLooksLikeItPaintedWhole) {
    app::FontSet fonts;
    app::SdlRenderer drawer(renderer, screen, testsupport::headlessOptions().resourcesDir, fonts);
    app::FramePainter painter(renderer, app::PartialPresent([&](const std::vector<SDL_Rect>& rects) { shown.push_back(rects); }));
    const SDL_Color letterbox{18, 20, 30, 255};

    painter.paint(frame(drawer, 0, 100), letterbox, false);  // nothing kept yet: whole
    painter.present();
    EXPECT_EQ(painter.paintedPixels(), 108 * 192);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(describe(shown.back()), "[0,0 108x192]");

    struct Step {
        const char* trace;
        float turn, coinX;
        bool busy;
        // Whether less than half the window may be painted; otherwise every pixel must be.
        bool partly;
    };
    const Step steps[] = {
        {"the rays turn", 0.2f, 100, false, true},
        {"the coin moves too", 0.4f, 700, false, true},
        {"nothing moves: nothing painted or shown", 0.4f, 700, false, true},
        {"a busy frame is painted whole and swapped", 0.6f, 700, true, false},
        {"after a swap the back buffer is unknown: whole again", 0.8f, 700, false, false},
        {"then in parts again", 1.0f, 700, false, true},
    };
    for (const Step& step : steps) {
        const std::size_t shownBefore = shown.size();
        const app::DrawList list = frame(drawer, step.turn, step.coinX);
        painter.paint(list, letterbox, step.busy);
        painter.present();
        // Copied out now, because the reference painting below overwrites the same surface.
        const std::vector<Uint32> painted = pixels();
        if (step.partly) EXPECT_LT(painter.paintedPixels(), 108 * 192 / 2) << step.trace;
        else EXPECT_EQ(painter.paintedPixels(), 108 * 192) << step.trace;
        // A partial present is expected once per step, except when the frame is busy and gets
        // swapped, or when nothing was painted.
        EXPECT_EQ(shown.size(), shownBefore + (step.busy || painter.paintedPixels() == 0 ? 0 : 1)) << step.trace;

        SDL_SetRenderDrawColor(renderer, letterbox.r, letterbox.g, letterbox.b, 255);
        SDL_RenderClear(renderer);
        // The reference uses the very list the painter got, so any difference comes from
        // repainting in parts.
        for (const app::DrawnQuad& quad : list) app::renderQuad(renderer, quad);
        EXPECT_TRUE(painted == pixels()) << step.trace;
        // The back buffer as the painter left it, for the next step.
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch, &painted[static_cast<size_t>(y * surface->w)],
                        static_cast<size_t>(surface->w) * 4);
    }
}

}  // namespace
