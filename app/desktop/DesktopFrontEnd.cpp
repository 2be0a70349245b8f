// Window, event mapping and the frame loop over SDL2.
#include "app/desktop/DesktopFrontEnd.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/GameSetup.h"
#include "app/desktop/AlsaQuiet.h"
#include "app/desktop/FontSet.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/FramePainter.h"
#include "app/desktop/PngFile.h"
#include "app/desktop/SdlAudioBackend.h"
#include "app/desktop/SdlDeviceHooks.h"
#include "app/desktop/SdlRenderer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTrace.h"
#include "engine/input/PointerHover.h"
#include "engine/render/SceneDrawer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameDemand.h"
#include "engine/ui/InputField.h"

namespace app {
namespace {


// Runs the game in an SDL window. The first tick and layout happen before the window exists; after
// that a loop pumps events, ticks the engine, records and paints the scene, presents it and waits.
// Input reaches the engine through the event pump, which also remembers when the last event came,
// and the loop's pacing uses that time. The entry function owns the window and renderer and the
// other code borrows them, so its scopes decide the order of teardown.
const engine::Logger kLog{"Desktop"};

// Ties SDL and SDL_ttf to a scope. runDesktop declares it first, so it is destroyed last, after
// the fonts, textures, renderer and window that need the libraries alive.
struct SdlSession {
    bool ok = false;
    SdlSession() {
        // Video starts later, once the first frame is laid out (see runDesktop), and audio once it is shown.
        ok = SDL_Init(SDL_INIT_EVENTS) == 0;
        if (!ok) {
            kLog.line("cannot start SDL: ", SDL_GetError());
            return;
        }
        // A failed SDL_ttf start is logged but leaves `ok` true, so the game still runs.
        if (TTF_Init() != 0) kLog.line("cannot start SDL_ttf: ", TTF_GetError());
    }
    ~SdlSession() {
        if (!ok) return;
        TTF_Quit();
        // Also shuts down the video and audio subsystems started later, which is why neither has a
        // matching quit call of its own.
        SDL_Quit();
    }
};

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// May return null when the software renderer fails too; openWindow checks for that. Only the
// accelerated attempt asks for vsync.
SDL_Renderer* createRenderer(SDL_Window* window) {
    if (auto* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
        return accelerated;
    kLog.line("no accelerated renderer (", SDL_GetError(), "); using the software one");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

engine::Vec2 outputSize(SDL_Renderer* renderer) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// Must run before the frame is presented, because SDL leaves the back buffer's contents undefined
// after a present.
bool saveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
    const engine::Vec2 size = outputSize(renderer);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    std::string problem;
    bool saved = surface && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    if (!saved) problem = SDL_GetError();
    // The short circuit keeps a null surface from being dereferenced, and keeps writePng from
    // replacing the SDL error already in `problem`.
    saved = saved && writePng(*surface, file, problem);
    kLog.line(saved ? "saved screenshot " : "cannot save screenshot ", file.string(), saved ? "" : ": ", problem);
    if (surface) SDL_FreeSurface(surface);
    return saved;
}

// Keys without an entry give nullopt and are not pressed in the engine; letters arrive through
// SDL_TEXTINPUT instead.
std::optional<engine::Key> keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return engine::Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::Key::Enter;
        case SDLK_TAB: return engine::Key::Tab;
        case SDLK_BACKSPACE: return engine::Key::Backspace;
        case SDLK_SPACE: return engine::Key::Space;
        case SDLK_LEFT: return engine::Key::Left;
        case SDLK_RIGHT: return engine::Key::Right;
        case SDLK_UP: return engine::Key::Up;
        case SDLK_DOWN: return engine::Key::Down;
        case SDLK_1:
        case SDLK_KP_1: return engine::Key::Digit1;
        case SDLK_2:
        case SDLK_KP_2: return engine::Key::Digit2;
        case SDLK_3:
        case SDLK_KP_3: return engine::Key::Digit3;
        case SDLK_DELETE: return engine::Key::Delete;
        case SDLK_HOME: return engine::Key::Home;
        case SDLK_END: return engine::Key::End;
        default: return std::nullopt;
    }
}

// Ctrl+A and Ctrl+V (Cmd on a Mac keyboard) are the text fields' select-all and paste.
std::optional<engine::Key> shortcutOf(const SDL_Keysym& key) {
    // Either modifier is enough and others are ignored, so Ctrl+Shift+A selects all as well.
    if (!(key.mod & (KMOD_CTRL | KMOD_GUI))) return std::nullopt;
    if (key.sym == SDLK_a) return engine::Key::SelectAll;
    if (key.sym == SDLK_v) return engine::Key::Paste;
    return std::nullopt;
}

std::string clipboardText() {
    char* text = SDL_GetClipboardText();
    // A null result becomes an empty string, since building a std::string from null is undefined.
    // The text is copied because SDL's buffer has to be released with SDL_free.
    std::string copied = text ? text : "";
    SDL_free(text);
    return copied;
}

class EventPump {
public:
    // `ownPointer` false leaves the mouse out: a screenshot shows what its script set up, wherever the pointer is.
    EventPump(engine::Engine& engine, SDL_Window* window, SDL_Renderer* renderer, bool ownPointer)
        : _engine(engine), _window(window), _renderer(renderer), _ownPointer(ownPointer) {}

    // False once the window was closed.
    bool pump() {
        // Done before polling, so a field that gained or lost focus in the last tick has the right
        // text input state for the events read now.
        syncTextInput();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Moving the window is the one event that does not reset the input clock; even events
            // the switch below ignores do.
            if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_MOVED) _lastInput = SDL_GetTicks64();
            switch (event.type) {
                case SDL_QUIT: return false;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT)
                        pointer(event.type == SDL_MOUSEBUTTONDOWN ? engine::PointerEvent::Kind::Down : engine::PointerEvent::Kind::Up,
                                event.button.x, event.button.y);
                    break;
                case SDL_MOUSEMOTION:
                    // Motion with the left button held is a drag and goes to the engine as a
                    // pointer event; without it the position only updates the hover.
                    if (event.motion.state & SDL_BUTTON_LMASK) pointer(engine::PointerEvent::Kind::Move, event.motion.x, event.motion.y);
                    else hover(event.motion.x, event.motion.y);
                    break;
                case SDL_MOUSEWHEEL: wheel(event.wheel); break;
                case SDL_KEYDOWN:
                    // A held key repeats only inside a text field (backspace, arrows).
                    if (!event.key.repeat || engine::InputField::focused()) key(event.key.keysym);
                    break;
                case SDL_TEXTINPUT: _engine.keyboard().text(event.text.text); break;
                case SDL_TEXTEDITING:
                    // The start is clamped before the cast because a negative int would turn into
                    // a huge size_t.
                    _engine.keyboard().composition(event.edit.text, static_cast<size_t>(std::max(0, event.edit.start)));
                    break;
                case SDL_WINDOWEVENT: window(event.window); break;
                default: break;
            }
        }
        return true;
    }

    // SDL's ticks are milliseconds: an event 2500 ticks ago gives 2.5.
    double secondsSinceInput() const { return static_cast<double>(SDL_GetTicks64() - _lastInput) / 1000; }

private:
    void key(const SDL_Keysym& pressed) {
        const SDL_Keycode code = pressed.sym;
        // Escape and the back key do two things: they call backKey here and are then pressed as
        // Key::Escape below.
        if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) _engine.backKey();
        // A shortcut takes the place of the plain key, so one press never sends both.
        if (const auto shortcut = shortcutOf(pressed)) _engine.keyboard().press(*shortcut);
        else if (const auto key = keyOf(code)) _engine.keyboard().press(*key);
    }

    // The system's text input (and its input method window) is on exactly while a field is focused, placed
    // under that field.
    void syncTextInput() {
        engine::InputField* field = engine::InputField::focused();
        // Nothing to do when the field is the same and SDL's state agrees with it. The second test
        // matters on the first call: SDL2 can start with text input already on, and without a
        // focused field it has to be stopped.
        if (field == _textInputFor.get() && (field != nullptr) == static_cast<bool>(SDL_IsTextInputActive())) return;
        _textInputFor = field;
        if (!field) {
            SDL_StopTextInput();
            return;
        }
        const engine::Vec2 low = _engine.screen().worldToScreen(field->object().worldMin());
        const engine::Vec2 high = _engine.screen().worldToScreen(field->object().worldMax());
        const engine::Vec2 output = outputSize(_renderer);
        int windowWidth = 1, windowHeight = 1;
        SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
        // SDL wants the rectangle in window coordinates while the field's corners are in output
        // pixels. With a 540 wide window and 1080 output pixels, sx is 0.5 and pixel 200 becomes
        // 100.
        const float sx = static_cast<float>(windowWidth) / std::max(1.0f, output.x);
        const float sy = static_cast<float>(windowHeight) / std::max(1.0f, output.y);
        // The two corners may swap order on the way from world to screen, so the minimum and the
        // absolute difference give the rectangle whichever way the axes run.
        SDL_Rect rect{static_cast<int>(std::min(low.x, high.x) * sx), static_cast<int>(std::min(low.y, high.y) * sy),
                      static_cast<int>(std::abs(high.x - low.x) * sx), static_cast<int>(std::abs(high.y - low.y) * sy)};
        SDL_SetTextInputRect(&rect);
        SDL_StartTextInput();
    }

    // Mouse positions come in window coordinates; drawing happens in output pixels, which differ on high-DPI screens.
    engine::Vec2 outputPixels(int x, int y) const {
        // The inverse of the scaling in syncTextInput: x = 270 in a 540 wide window with 1080
        // output pixels gives 540. The lower bound of 1 avoids dividing by zero.
        int windowWidth = 1, windowHeight = 1;
        SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
        const engine::Vec2 output = outputSize(_renderer);
        return {static_cast<float>(x) * output.x / static_cast<float>(std::max(1, windowWidth)),
                static_cast<float>(y) * output.y / static_cast<float>(std::max(1, windowHeight))};
    }
    void pointer(engine::PointerEvent::Kind kind, int x, int y) {
        if (_ownPointer) _engine.pointer({kind, outputPixels(x, y)});
    }
    void wheel(const SDL_MouseWheelEvent& turned) {
        if (!_ownPointer) return;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // A flipped wheel reports the opposite sign, so negating it gives the engine one
        // convention. A purely sideways turn has y = 0 and is dropped.
        const float steps = static_cast<float>(turned.direction == SDL_MOUSEWHEEL_FLIPPED ? -turned.y : turned.y);
        if (steps != 0) _engine.wheelWorld(_engine.screen().screenToWorld(outputPixels(x, y)), steps);
    }
    void hover(int x, int y) {
        if (_ownPointer) _engine.singleton<engine::PointerHover>().set(_engine.screen().screenToWorld(outputPixels(x, y)));
    }

    void window(const SDL_WindowEvent& event) {
        // With the pointer outside the window no position is valid, so the hover is cleared
        // instead of staying at the last one.
        if (event.event == SDL_WINDOWEVENT_LEAVE && _ownPointer) _engine.singleton<engine::PointerHover>().set(std::nullopt);
        if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) _engine.screen().setWindowSize(outputSize(_renderer));
        // `_paused` mirrors what the engine was last told, so repeated focus events do not pause
        // or resume it twice.
        if (event.event == SDL_WINDOWEVENT_FOCUS_LOST && !_paused) _engine.setPaused(_paused = true);
        if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED && _paused) _engine.setPaused(_paused = false);
    }

    engine::Engine& _engine;
    SDL_Window* _window;
    SDL_Renderer* _renderer;
    bool _ownPointer;
    bool _paused = false;
    // Starts at construction, so the idle time counts from the start of the loop until the first
    // event arrives.
    Uint64 _lastInput = SDL_GetTicks64();
    // The field that text input was last set up for, null when it was stopped; syncTextInput
    // compares against it.
    engine::Ref<engine::InputField> _textInputFor;
};

// Returns 0 when the query fails, which is also SDL's value for an unspecified refresh rate.
double displayRefresh(SDL_Window* window) {
    SDL_DisplayMode mode{};
    return SDL_GetWindowDisplayMode(window, &mode) == 0 ? mode.refresh_rate : 0;
}

SDL_Color opaqueColour(engine::Color color) {
    // Clamping comes first because converting an out-of-range float to Uint8 is undefined. The
    // fraction is cut off: 0.07 gives 17.85 and so 17. The colour's own alpha is ignored.
    auto channel = [](float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255); };
    return {channel(color.r), channel(color.g), channel(color.b), 255};
}

using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;

// Mesa's software GL (llvmpipe) starts a rasterizing thread per core and wakes them all for every frame. Four fill
// this window with time to spare at full rate, and an idle frame, a few rectangles, wakes fewer. Mesa reads the
// setting when GL starts, so it is set only meanwhile; a player's own setting stays, other drivers ignore it.
class SoftwareGlThreads {
public:
    // `_set` is true only if the variable was absent and setting it worked, so the destructor
    // removes nothing but its own value.
    SoftwareGlThreads() : _set(!std::getenv(kName) && setenv(kName, "4", 0) == 0) {}
    ~SoftwareGlThreads() {
        if (_set) unsetenv(kName);
    }
    // A copy would remove the variable when it died, while the original still relied on it.
    SoftwareGlThreads(const SoftwareGlThreads&) = delete;
    SoftwareGlThreads& operator=(const SoftwareGlThreads&) = delete;

private:
    static constexpr const char* kName = "LP_NUM_THREADS";
    bool _set;
};

bool openWindow(const DesktopOptions& options, WindowPtr& window, RendererPtr& renderer) {
    // Has to live until the function returns, because GL starts during the window and renderer
    // creation below. The early returns restore the environment too.
    const SoftwareGlThreads threads;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        kLog.line("cannot start SDL video: ", SDL_GetError());
        return false;
    }
    window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.windowWidth, options.windowHeight, SDL_WINDOW_RESIZABLE));
    if (!window) {
        kLog.line("cannot open a window: ", SDL_GetError());
        return false;
    }
    engine::StartupTrace::mark("window");
    renderer.reset(createRenderer(window.get()));
    if (!renderer) {
        kLog.line("cannot create a renderer: ", SDL_GetError());
        return false;
    }
    engine::StartupTrace::mark("renderer");
    return true;
}

// Sounds asked for before this play silently: the first frame does not wait for the mixer and its libraries.
void openAudio(engine::Engine& engine) {
    silenceAlsaErrors();
    // Failure here is not fatal: the function returns and the back end already in place stays, as
    // it also does when the mixer does not open.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        kLog.line("no audio: ", SDL_GetError());
        return;
    }
    if (auto mixer = SdlAudioBackend::open()) engine.singleton<engine::AudioSystem>().setBackend(std::move(mixer));
}

// The frames after the first tick, until the window closes, the game quits or the screenshot is saved.
int runFrames(engine::Engine& engine, const DesktopOptions& options, SDL_Window* window, SDL_Renderer* renderer,
              SdlRenderer& drawer) {
    EventPump events(engine, window, renderer, options.screenshotFile.empty());
    const FramePacer pacer(displayRefresh(window));
    FramePainter painter(renderer, PartialPresent::of(renderer));
    // Kept outside the loop so that clearing it each frame reuses its memory.
    DrawList drawn;
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto secondsSince = [ticksPerSecond](Uint64 then) {
        return static_cast<double>(SDL_GetPerformanceCounter() - then) / ticksPerSecond;
    };
    Uint64 last = SDL_GetPerformanceCounter();
    // The wait requested after the previous frame, in seconds; the next step is computed from it
    // together with the elapsed time.
    double waited = 0;
    for (int frame = 1;; ++frame) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // Frame 1 skips events and the tick, since runDesktop has already ticked it; it is only
        // drawn, now with a real renderer.
        if (frame > 1) {
            if (!events.pump()) return 0;
            // Measured from frame start to frame start, so it includes the previous frame's wait.
            const double elapsed = static_cast<double>(now - last) / ticksPerSecond;
            last = now;
            engine.tick(FramePacer::stepFor(elapsed, waited));
            if (engine.quitRequested()) return 0;
        }

        // Asked after the tick, so it reflects the new state; both the painter's rate and the wait
        // below use this one value.
        const std::optional<double> deadline = engine::nextDeadline(engine);
        drawn.clear();
        // The drawer fills `drawn` only between these two calls. Detaching it afterwards keeps
        // later drawing out of the list.
        drawer.record(&drawn);
        engine::drawScene(engine, drawer);
        drawer.record(nullptr);
        // An uncovered window counts as input, so it gets whole frames again.
        painter.paint(drawn, opaqueColour(options.letterbox), pacer.fullRate(deadline, events.secondsSinceInput()));
        if (frame == 1) engine::StartupTrace::mark("first drawing (decoded images uploaded)");
        // Frames count from 1 and the first is not ticked here, so the default of 30 saves after
        // 29 ticks in this loop. The saved frame is painted but never presented.
        if (!options.screenshotFile.empty() && frame >= options.screenshotFrames)
            return saveScreenshot(renderer, options.screenshotFile) ? 0 : 1;
        painter.present();
        if (frame == 1) {
            engine::StartupTrace::mark("first present");
            engine::StartupTrace::report();
            openAudio(engine);
        }
        // Takes the time this frame has used so far. A result of zero or less starts the next
        // frame without waiting.
        waited = pacer.waitAfterFrame(secondsSince(now), deadline, engine::decorating(engine), events.secondsSinceInput());
        // Any event ends the wait early; it stays queued for the next pump.
        // Rounded up: a wait cut short by a millisecond would add frames to every second.
        if (waited > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(waited * 1000)));
    }
}

}  // namespace

// Returns 1 when SDL, the window or the screenshot fails, kExitNotSaved when only saving progress
// failed, and 0 otherwise.
int runDesktop(engine::Engine& engine, const DesktopOptions& options) {
    SdlSession session;
    if (!session.ok) return 1;
    engine::StartupTrace::mark("SDL");

    const SdlDeviceHooks deviceHooks(options.device);
    auto& audio = engine.singleton<engine::AudioSystem>();
    audio.setMasterVolume(options.muted ? 0.0f : options.volume);

    int exitCode = 0;
    WindowPtr window;
    RendererPtr renderer;  // outlives the drawer, whose textures it owns
    {
        // Declared before the drawer so it outlives it. The inner scope destroys both while the
        // renderer and SDL_ttf still exist, as closing fonts and textures requires.
        FontSet fonts;
        // The first frame is ticked and laid out before the window opens: its images decode on worker threads
        // and its texts are rendered while the window and the GL renderer start.
        SdlRenderer drawer(nullptr, engine.screen(), engine.resourcesDir(), fonts);
        engine::InputField::SetClipboardReader(clipboardText);
        // No renderer exists yet, so the requested size serves for the first layout; the real
        // output size replaces it once the window is open.
        engine.screen().setWindowSize({static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
        engine.tick(FramePacer::stepFor(0, 0));
        engine::StartupTrace::mark("first tick (scene load and start)");
        // A game that asks to quit in its first tick never opens a window, but still goes through
        // the saving below.
        if (!engine.quitRequested()) {
            engine::drawScene(engine, drawer);
            engine::StartupTrace::mark("first layout (images start decoding)");
            if (!openWindow(options, window, renderer)) {
                exitCode = 1;
            } else {
                engine.screen().setWindowSize(outputSize(renderer.get()));
                drawer.attach(renderer.get());
                exitCode = runFrames(engine, options, window.get(), renderer.get(), drawer);
            }
        }
        // The reader calls into SDL, so it is taken out before the session ends.
        engine::InputField::SetClipboardReader({});
    }
    if (!engine.quit()) {
        kLog.line("progress could not be saved: ", engine.prefs().problem());
        // An earlier failure keeps its own exit code; only a success is replaced.
        if (exitCode == 0) exitCode = kExitNotSaved;
    }
    // The mixer closes with its back end, before SDL shuts down.
    audio.setBackend(std::make_unique<engine::SilentAudioBackend>(engine.time()));
    return exitCode;
}

}  // namespace app
