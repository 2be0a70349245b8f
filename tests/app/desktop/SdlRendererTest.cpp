// The SDL renderer draws tinted, filled sprites and texts of every script into a memory surface; its images are
// decoded on worker threads, and a drawer made before its renderer only prepares what it will draw.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>
#include <vector>

#include "app/desktop/FontSet.h"
#include "app/desktop/ImageDecoder.h"
#include "app/desktop/SdlRenderer.h"
#include "engine/core/Utf8.h"
#include "tests/support/EngineFixture.h"

namespace {

// Draws into a memory surface through SDL's software renderer and reads single pixels back to
// check sprites, fills, texts and late attachment. SetUp clears the surface to black, and any
// other colour counts as drawn. World coordinates have y pointing up while pixel rows count down,
// so a high box lands in low rows. The decoder tests at the end need no renderer: they compare
// decoded images with SDL_image's and follow requests from the queue to their single handover.
class SdlRendererTest : public ::testing::Test {
protected:
    // A 108 × 192 window over the 1080 × 1920 canvas: one pixel per ten world units.
    engine::Screen screen{{1080, 1920}};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 108, 192, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = nullptr;

    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        screen.setWindowSize({108, 192});
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    // Fonts and drawers are locals of the tests, so they are destroyed before this runs; the
    // renderer then goes before its surface.
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }
    Uint32 pixel(int x, int y) const {
        return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
    }
    // Counts every pixel that isn't black, so black drawing would go unseen.
    int litPixels() const {
        int lit = 0;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x) lit += pixel(x, y) != 0;
        return lit;
    }
    // Corners run from the bottom left counterclockwise, with y pointing up.
    static engine::Quad box(float left, float bottom, float right, float top) {
        return {{{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
    }
};

// Half of 108 pixels is 54, so column 20 lies in the filled part and column 80 keeps the black
// background.
TEST_F(SdlRendererTest, PlainQuadIsTintedAndCutFromTheLeftByItsFill) {
    app::FontSet fonts;
    app::SdlRenderer drawer(renderer, screen, testsupport::headlessOptions().resourcesDir, fonts);
    drawer.drawSprite("", box(0, 0, 1080, 1920), {1, 0, 0, 1}, 0.5f);
    EXPECT_EQ(pixel(20, 100), 0xFF0000u);
    EXPECT_EQ(pixel(80, 100), 0x000000u);
}

TEST_F(SdlRendererTest, SpritesLoadFromResourcesAndMissingOnesDrawAsPlainQuads) {
    app::FontSet fonts;
    app::SdlRenderer drawer(renderer, screen, testsupport::headlessOptions().resourcesDir, fonts);
    drawer.drawSprite("Sprites/Coin", box(0, 0, 1080, 1920), {1, 1, 1, 1}, 1);
    EXPECT_NE(pixel(54, 96), 0u);
    // Drawn over the coin in opaque blue, so the exact colour proves that this quad was really
    // painted and not skipped.
    drawer.drawSprite("Sprites/NoSuchSprite", box(0, 0, 1080, 1920), {0, 0, 1, 1}, 1);
    EXPECT_EQ(pixel(54, 96), 0x0000FFu);
}

TEST_F(SdlRendererTest, EveryScriptFindsAFont) {
    app::FontSet fonts;
    ASSERT_FALSE(fonts.empty());
    for (const char* text : {"Play", "Играть", "遊ぶ", "开始游戏", "게임 시작", "เล่นเกม", "ابدأ اللعب"}) {
        // A run is a stretch of text with the one font that draws it. Checking every code point
        // against its run's font catches a fallback that would draw empty boxes.
        const auto runs = fonts.split(text, 24, false);
        ASSERT_FALSE(runs.empty()) << text;
        // The inner loop has no step of its own, as nextCodePoint moves the position past each
        // character.
        for (const auto& run : runs)
            for (std::size_t at = 0; at < run.text.size();)
                EXPECT_TRUE(TTF_GlyphIsProvided32(run.font, static_cast<Uint32>(engine::nextCodePoint(run.text, at)))) << text;
    }
    // A space inside Korean text stays in the Korean run.
    EXPECT_EQ(fonts.split("게임 시작", 24, false).size(), 1u);
    // The space joins a neighbouring run instead of forming a third.
    EXPECT_EQ(fonts.split("Score 遊ぶ", 24, false).size(), 2u);
}

TEST_F(SdlRendererTest, TextIsMeasuredInWorldUnitsAndDrawnInsideItsBox) {
    app::FontSet fonts;
    app::SdlRenderer drawer(renderer, screen, testsupport::headlessOptions().resourcesDir, fonts);
    engine::TextStyle style;
    style.size = 200;
    const float width = drawer.measureText("Brixel", style);
    EXPECT_GT(width, 300);
    EXPECT_LT(width, 1080);
    // Two words and a space should be a little over twice as wide; 1.8 leaves room for rounding to
    // whole pixels.
    EXPECT_GT(drawer.measureText("Brixel Brixel", style), width * 1.8f);
    EXPECT_GT(drawer.measureText("เล่นเกม", style), 0);

    drawer.drawText("Brixel 遊ぶ", box(0, 1000, 1080, 1400), style);
    EXPECT_GT(litPixels(), 50);
    // At ten units per pixel the box from 1000 to 1400 covers rows 52 to 92, so row 10 lies well
    // above it.
    for (int x = 0; x < surface->w; ++x) EXPECT_EQ(pixel(x, 10), 0u);  // nothing above the box
}

TEST_F(SdlRendererTest, ArabicLettersJoin) {
    app::FontSet fonts;
    app::SdlRenderer drawer(renderer, screen, testsupport::headlessOptions().resourcesDir, fonts);
    engine::TextStyle style;
    style.size = 200;
    // Joined, a beh takes its narrow initial and medial forms; drawn one by one, each is the wide isolated form.
    const float isolated = drawer.measureText("ب", style);
    // Four unjoined letters would measure about four isolated widths; the joined word must stay
    // under 3.2 of them.
    EXPECT_LT(drawer.measureText("بببب", style), 4 * isolated * 0.8f);
}

TEST_F(SdlRendererTest, ADrawerMadeBeforeItsRendererPreparesOnlyAndOnceAttachedDrawsLikeOneMadeWithIt) {
    app::FontSet fonts;
    engine::TextStyle style;
    style.size = 200;
    const auto drawBoth = [&](app::SdlRenderer& drawer) {
        drawer.drawSprite("Sprites/Coin", box(0, 0, 1080, 1080), {1, 1, 1, 1}, 1);
        drawer.drawText("Brixel", box(0, 1000, 1080, 1400), style);
    };
    // Without a renderer the drawer can still measure and accept drawing calls, but nothing
    // reaches the surface.
    app::SdlRenderer early(nullptr, screen, testsupport::headlessOptions().resourcesDir, fonts);
    const float measuredEarly = early.measureText("Brixel", style);
    drawBoth(early);
    EXPECT_EQ(litPixels(), 0);

    early.attach(renderer);
    drawBoth(early);
    // Kept as a copy, since the second drawer paints on the same surface.
    std::vector<Uint32> drawnEarly;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) drawnEarly.push_back(pixel(x, y));
    EXPECT_GT(litPixels(), 100);

    // Wipes the first drawing, which could otherwise stand in for anything the second drawer
    // leaves out.
    SDL_RenderClear(renderer);
    app::SdlRenderer made(renderer, screen, testsupport::headlessOptions().resourcesDir, fonts);
    // Compared exactly: a width must not depend on whether a renderer was there, or a layout made
    // early would no longer fit.
    EXPECT_EQ(made.measureText("Brixel", style), measuredEarly);
    drawBoth(made);
    // The index runs row by row, in the order the copy was filled, and the first differing pixel
    // ends the test.
    for (int y = 0, i = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x, ++i) ASSERT_EQ(pixel(x, y), drawnEarly[static_cast<size_t>(i)]) << x << "," << y;
}

TEST(ImageDecoderTest, DecodesToTheFormatTexturesTakeAndKnowsWhereEachImageHasAlpha) {
    const auto sprites = testsupport::headlessOptions().resourcesDir / "Sprites";
    struct Case {
        const char* file;
        bool opaque;
    };
    for (const Case& c : {Case{"Background_Menu.png", true}, Case{"Coin.png", false}, Case{"Rays.png", false}}) {
        const app::DecodedImage image = app::decodeImage(sprites / c.file);
        ASSERT_NE(image.surface, nullptr) << c.file;
        EXPECT_EQ(image.surface->format->format, SDL_PIXELFORMAT_ABGR8888) << c.file;
        EXPECT_EQ(image.opaque, c.opaque) << c.file;
        // The same pixels SDL_image gives.
        app::SurfacePtr loaded{IMG_Load((sprites / c.file).c_str())};
        app::SurfacePtr reference{SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0)};
        // Equal byte sizes are required first, because memcmp then reads both blocks over their
        // full length, padding included.
        ASSERT_EQ(image.surface->h * image.surface->pitch, reference->h * reference->pitch);
        EXPECT_EQ(std::memcmp(image.surface->pixels, reference->pixels, static_cast<size_t>(reference->h * reference->pitch)), 0) << c.file;
        // Every texel with alpha lies inside the coverage, a texel from its edges.
        const app::Coverage& k = image.coverage;
        const float w = static_cast<float>(reference->w), h = static_cast<float>(reference->h);
        int outside = 0;
        for (int y = 0; y < reference->h; ++y)
            for (int x = 0; x < reference->w; ++x) {
                // In this format alpha is the top byte of the 32-bit value; fully transparent
                // texels may lie anywhere.
                if ((static_cast<const Uint32*>(reference->pixels)[y * reference->pitch / 4 + x] >> 24) == 0) continue;
                // The texel with its neighbours on both sides: for x = 10 in an image 100 wide,
                // 0.09 to 0.12. Coverage must hold that margin, since smooth scaling blends a
                // texel into its neighbours.
                const float u0 = static_cast<float>(x - 1) / w, u1 = static_cast<float>(x + 2) / w;
                const float v0 = static_cast<float>(y - 1) / h, v1 = static_cast<float>(y + 2) / h;
                // Each limit is tested at the corner that strains it most: the sum is smallest at
                // u0, v0 and largest at u1, v1, the difference smallest at u0, v1 and largest at
                // u1, v0.
                if (u0 < k.minU || u1 > k.maxU || v0 < k.minV || v1 > k.maxV || u0 + v0 < k.minSum || u1 + v1 > k.maxSum ||
                    u0 - v1 < k.minDiff || u1 - v0 > k.maxDiff)
                    ++outside;
            }
        EXPECT_EQ(outside, 0) << c.file;
    }
    // The ray wheel is a disc: its coverage cuts the corners of its square.
    const app::Coverage rays = app::decodeImage(sprites / "Rays.png").coverage;
    // A full square would reach sums of 0 and 2. A disc touching all four sides reaches only about
    // 0.29 and 1.71, so these limits leave some room.
    EXPECT_GT(rays.minSum, 0.2f);
    EXPECT_LT(rays.maxSum, 1.8f);
    EXPECT_EQ(app::decodeImage(sprites / "NoSuchSprite.png").surface, nullptr);
}

// The images are taken straight after being requested, so take has to wait for one still being
// decoded. A null surface can mean a failed file, a key already handed out or one never requested.
TEST(ImageDecoderTest, EachRequestIsDecodedOnceAndHandedOutOnce) {
    const auto sprites = testsupport::headlessOptions().resourcesDir / "Sprites";
    app::ImageDecoder decoder(3);
    const char* names[] = {"Coin", "Rays", "Background_Menu", "Button_Green", "Button_Blue", "Missing"};
    for (const char* name : names) decoder.request(name, sprites / (std::string(name) + ".png"));
    decoder.request("Coin", sprites / "Rays.png");  // a key asked for again keeps its first file
    EXPECT_TRUE(decoder.requested("Coin"));
    EXPECT_FALSE(decoder.requested("Icon_Gift"));
    for (const char* name : names) {
        const app::DecodedImage image = decoder.take(name);
        EXPECT_EQ(image.surface != nullptr, std::string(name) != "Missing") << name;
        // The first take gave the image away, so the same key yields nothing more.
        EXPECT_EQ(decoder.take(name).surface, nullptr) << name;
    }
    // A key nobody requested has to return at once instead of waiting for a result that won't
    // come.
    EXPECT_EQ(decoder.take("Icon_Gift").surface, nullptr);
    const app::DecodedImage coin = app::decodeImage(sprites / "Coin.png");
    // Requests are told apart by key, not by file, so a new key gets the same file decoded once
    // more.
    decoder.request("Coin again", sprites / "Coin.png");
    EXPECT_EQ(decoder.take("Coin again").surface->w, coin.surface->w);
}

}  // namespace
