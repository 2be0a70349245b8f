// The desktop front end runs a tiny scene on SDL's dummy video driver and saves what it drew.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <vector>
#include <unistd.h>

#include "app/desktop/DesktopFrontEnd.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

// Runs the whole desktop loop inside the test process and judges it by what it leaves behind: a
// PNG of the drawn frame, or the texts a field displayed. Each test picks the dummy video and
// audio drivers, builds a scene and hands it to runDesktop with a screenshot file and a frame
// count, expecting 0 back. Both environment variables have to be set before that call, since SDL
// reads them when it starts its subsystems. File names carry the process id, so test processes
// running side by side don't overwrite each other's pictures.
class DesktopFrontEndTest : public testsupport::EngineTest {};

// The 1080 × 1920 canvas has to fit a 300 × 400 window, so the height decides the scale: 400 /
// 1920 is about 0.208, the canvas becomes 225 pixels wide and 37.5 pixels remain on either side.
// Column 150 therefore lies on the canvas and column 2 on a bar.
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
    // The pitch counts bytes and may include padding, so it is divided by the four bytes of a
    // pixel; the mask drops alpha and leaves 0xRRGGBB.
    auto at = [&](int x, int y) { return static_cast<const Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x] & 0xFFFFFF; };
    EXPECT_EQ(pixels->w, 300);
    EXPECT_EQ(pixels->h, 400);
    // A green of 0.5 arrives as 0x80, because 0.5 × 255 = 127.5 is rounded up.
    EXPECT_EQ(at(150, 390), 0x008000u);  // the canvas
    EXPECT_NE(at(2, 200), 0x008000u);    // a letterbox bar
    EXPECT_GE(engine.time().frameCount, 3u);
    SDL_FreeSurface(pixels);
    SDL_FreeSurface(shot);
    std::filesystem::remove(file);
}

// The first frame is ticked and laid out before the window opens; its images decode meanwhile and it shows them.
TEST_F(DesktopFrontEndTest, TheFirstFrameShowsItsImagesAndTextsAsLaterFramesDo) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A fresh engine for each run: a run ends with the engine's quit.
    auto shotAfter = [](int frames) {
        engine::Engine engine(testsupport::headlessOptions());
        engine.createObject("Backdrop").addComponent<engine::Image>("Sprites/Background_Menu").object().rect().size = {1080, 1920};
        engine.createObject("Coin").addComponent<engine::Image>("Sprites/Coin").object().rect().size = {400, 400};
        engine.createObject("Label").addComponent<engine::Text>().setText("Brixel");
        const auto file = std::filesystem::temp_directory_path() /
                          ("brixel-first-" + std::to_string(::getpid()) + "-" + std::to_string(frames) + ".png");
        app::DesktopOptions options;
        // A tenth of the canvas in both directions, so no bars take part in the comparison.
        options.windowWidth = 108;
        options.windowHeight = 192;
        options.screenshotFile = file;
        options.screenshotFrames = frames;
        EXPECT_EQ(app::runDesktop(engine, options), 0);
        SDL_Surface* shot = IMG_Load(file.c_str());
        // Without a picture both surfaces stay null, the loop below is skipped and the caller gets
        // an empty vector, which its size check reports. SDL_FreeSurface accepts null.
        SDL_Surface* pixels = shot ? SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        std::vector<Uint32> colours;
        for (int y = 0; pixels && y < pixels->h; ++y)
            for (int x = 0; x < pixels->w; ++x) colours.push_back(static_cast<const Uint32*>(pixels->pixels)[y * pixels->pitch / 4 + x]);
        SDL_FreeSurface(pixels);
        SDL_FreeSurface(shot);
        std::filesystem::remove(file);
        return colours;
    };
    const std::vector<Uint32> first = shotAfter(1);
    // Stops here if a picture is missing or has another size, since the indices further down rely
    // on 108 pixels per row.
    ASSERT_EQ(first.size(), 108u * 192u);
    EXPECT_EQ(first, shotAfter(3));
    // An index is row × width + column: column 54 in rows 50 and 190. Two equally blank pictures
    // would pass the comparison above but not this one.
    EXPECT_NE(first[50 * 108 + 54] & 0xFFFFFF, first[190 * 108 + 54] & 0xFFFFFF);  // the coin over the backdrop
}

// Pushes SDL's own keyboard events while the desktop loop runs, one step per frame, and notes what the field showed.
class TypingScript : public engine::Component {
public:
    // Both pointers must be set before the loop runs, as onUpdate uses them unchecked.
    engine::InputField* field = nullptr;
    engine::Text* shown = nullptr;
    std::vector<std::string> seen;

protected:
    // Acts in updates 0, 2 and 4 only. What it pushes waits in SDL's queue until the loop polls
    // it, so the result is read two updates later, once the field has handled the events and its
    // text has been refreshed.
    void onUpdate(double) override {
        switch (_frame++) {
            case 0:
                field->beginEdit();
                text(SDL_TEXTINPUT, "ab");
                // Takes the b away again, so a alone stands before the composition.
                key(SDLK_BACKSPACE, KMOD_NONE);
                text(SDL_TEXTEDITING, "にほ", 2);
                break;
            case 2:
                seen.push_back(shown->text());
                // The committed text takes the place of the composition, and the empty editing
                // event ends it. Home then moves the caret to the front, so the x lands before
                // everything: "x|a日本語".
                text(SDL_TEXTINPUT, "日本語");
                text(SDL_TEXTEDITING, "", 0);
                key(SDLK_HOME, KMOD_NONE);
                text(SDL_TEXTINPUT, "x");
                break;
            case 4:
                seen.push_back(shown->text());
                // With everything selected, the next text replaces the whole content instead of
                // joining it.
                key(SDLK_a, KMOD_LCTRL);
                text(SDL_TEXTINPUT, "日本");
                key(SDLK_RETURN, KMOD_NONE);
                break;
            default: break;
        }
    }

private:
    // The event is a union, so the type decides which member is filled. The start position matters
    // to a composition only. SDL_strlcpy cuts a text that is too long for the event's fixed buffer
    // and still terminates it.
    static void text(Uint32 type, const char* utf8, int start = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_TEXTINPUT) {
            SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
        } else {
            SDL_strlcpy(event.edit.text, utf8, sizeof(event.edit.text));
            event.edit.start = start;
        }
        // SDL copies the event into its queue, so a local one is enough.
        SDL_PushEvent(&event);
    }
    static void key(SDL_Keycode code, Uint16 mod) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
    int _frame = 0;
};

TEST_F(DesktopFrontEndTest, SdlTextAndCompositionEventsTypeIntoTheFocusedField) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SceneObject& object = engine.createObject("Field");
    object.setSize({600, 100});
    auto& field = object.addComponent<engine::InputField>();
    auto& shown = object.createChild("Text").addComponent<engine::Text>();
    field.setTextDisplay(&shown);
    auto& script = engine.createObject("Script").addComponent<TypingScript>();
    script.field = &field;
    script.shown = &shown;

    const auto file = std::filesystem::temp_directory_path() / ("brixel-typing-" + std::to_string(::getpid()) + ".png");
    app::DesktopOptions options;
    options.windowWidth = 200;
    options.windowHeight = 300;
    options.screenshotFile = file;
    // The last events are pushed in the fifth update, which leaves two more frames for the field
    // to handle them.
    options.screenshotFrames = 7;
    ASSERT_EQ(app::runDesktop(engine, options), 0);
    std::filesystem::remove(file);

    // The bar is the caret as the field displays it; it is no part of the text that field.text()
    // returns.
    EXPECT_EQ(script.seen, (std::vector<std::string>{"aにほ|", "x|a日本語"}));
    EXPECT_EQ(field.text(), "日本") << "Ctrl+A then typing replaces everything";
    EXPECT_FALSE(field.isEditing()) << "Enter confirms";
}

}  // namespace
