// The player's window left alone under Xvfb (xvfb-run): the real desktop loop on the menu and on a level waiting
// for its tap, cash-out on, beside a bare SDL window with a GL renderer presenting at the same rate, each
// measured by utime + stime from /proc over 30 s: first while the player has just been there, then after 30 s away.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "RewardServerProcess.h"
#include "app/GameSettings.h"
#include "app/GameSetup.h"
#include "app/desktop/DesktopFrontEnd.h"
#include "app/settings/Settings.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Engine.h"
#include "scenes/SceneCatalog.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds in each measured stretch; it is also the divisor that turns totals into rates.
constexpr double kWindow = 30;

// This process's CPU seconds, every thread included: utime and stime, fields 14 and 15 of /proc/self/stat.
double cpuSeconds() {
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));  // the name may hold spaces
    std::string skipped;
    // The cut after the last ')' removed the pid and the name, so the first field left is number
    // 3. Eleven reads skip fields 3 to 13 and leave the stream at utime.
    for (int field = 3; field < 14; ++field) fields >> skipped;
    unsigned long long user = 0, system = 0;
    fields >> user >> system;
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Both values are per second of real time: cpu is the share of one core, which several busy
// threads can push above 1, and presents is the number of frames.
struct Phase {
    double cpu = 0;
    double presents = 0;
};

// Rides along in the game's own frames: samples at 1, 31 and 61 s after the first frame, then asks to quit.
class IdleProbe : public engine::Component {
public:
    // Both stay zero until the third sample is taken, so they are read only after the desktop loop
    // has returned.
    Phase awake, drowsy;

protected:
    void onUpdate(double) override {
        const double now = std::chrono::duration<double>(Clock::now() - _start).count();
        const double frames = static_cast<double>(engine().time().frameCount);
        // With a 30 s window these are 1, 31 and 61. The first second is left out, so start-up
        // work in it does not count as idling.
        const double marks[] = {1, 1 + kWindow, 1 + 2 * kWindow};
        // The check on _next comes first, so a frame that still runs after the last sample does
        // not read past the marks.
        if (_next < 3 && now >= marks[_next]) {
            _cpu[_next] = cpuSeconds();
            _frames[_next] = frames;
            if (++_next == 3) {
                // Neighbouring samples share the middle reading, so the two stretches meet without
                // a gap. Frame counts of 60 and 1860 give 1800 / 30 = 60 presents a second.
                awake = {(_cpu[1] - _cpu[0]) / kWindow, (_frames[1] - _frames[0]) / kWindow};
                drowsy = {(_cpu[2] - _cpu[1]) / kWindow, (_frames[2] - _frames[1]) / kWindow};
                engine().requestQuit();
            }
        }
    }

private:
    // The clock starts when the component is built, which idleWindow does before it asks for the
    // scene.
    Clock::time_point _start = Clock::now();
    int _next = 0;
    double _cpu[3] = {};
    double _frames[3] = {};
};

// A bare window: clear and present `rate` times a second for 30 s.
double bareWindowShare(double rate) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software drawing where no accelerated renderer can be created.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    const auto start = Clock::now();
    // Read after the window and renderer exist, so creating them is not charged to the share.
    const double before = cpuSeconds();
    for (double presented = 0; std::chrono::duration<double>(Clock::now() - start).count() < kWindow;) {
        SDL_SetRenderDrawColor(renderer, 18, 20, 30, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        ++presented;
        // The due time comes from the total count, not from the previous frame, so small delays do
        // not add up: at 10 a second, the fifth present makes the next one due at 0.5 s. The floor
        // of 0.1 keeps the division finite when the rate is zero.
        const double due = presented / std::max(rate, 0.1);
        const double left = due - std::chrono::duration<double>(Clock::now() - start).count();
        // Rounding up avoids a zero timeout when less than a millisecond is left. An event ends
        // the wait early.
        if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(left * 1000)));
        // The wait above leaves its event in the queue; without this drain the next wait would
        // return at once and the loop would present too often.
        for (SDL_Event event; SDL_PollEvent(&event);) {
        }
    }
    const double share = (cpuSeconds() - before) / kWindow;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return share;
}

// Runs the game first, because the rates it reaches set the pace of the bare window, then reports
// both shares and their difference for each stretch.
void idleWindow(benchmark::State& state, int scene) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    engine::Log::setQuiet(true);
    for (auto _ : state) {
        testing_support::RewardServerProcess server;
        // The process id keeps the saves of benchmarks running at the same time apart.
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("brixel-bench-desktop-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        app::Settings settings =
            app::Settings::load(app::allSettings(), {}, [](const std::string&) { return std::nullopt; }, {});
        settings.set("resources_dir", BRIXEL_SOURCE_DIR "/resources");
        settings.set("reward_host", server.host());
        settings.set("price_host", server.host());
        settings.set("reward_key", testing_support::RewardServerProcess::key);
        // Declared outside the block because the probe is destroyed with its engine. The engine
        // has to be gone before the bare window is measured: cpuSeconds counts the whole process,
        // so game threads still running would be charged to the bare window.
        Phase awake, drowsy;
        {
            engine::EngineOptions options;
            options.prefsFile = folder / "prefs.db";
            options.resourcesDir = settings.string("resources_dir");
            engine::Engine engine(options);
            app::prepareGame(engine, settings, app::FrontEnd::Desktop);
            engine.prefs().setInt("SwitchScenes", 2);
            engine.prefs().setInt("FirstEnter1", 1);
            engine::SceneObject& probeObject = engine.createObject("IdleProbe");
            // The probe is created before the scene loads and has to outlive that change; without
            // it nothing here would ask the loop to quit.
            engine.keepAcrossScenes(probeObject);
            IdleProbe& probe = probeObject.addComponent<IdleProbe>();
            engine.loadScene(scene);
            // Blocks until the probe asks to quit, a little over a minute later.
            app::runDesktop(engine, app::DesktopOptions{});
            awake = probe.awake;
            drowsy = probe.drowsy;
        }
        std::filesystem::remove_all(folder);
        // Each stretch gets its own bare run at its own rate, so a slower pace while the player is
        // away is compared with an equally slow window.
        const double bareAwake = bareWindowShare(awake.presents);
        const double bareDrowsy = bareWindowShare(drowsy.presents);
        state.counters["presents_per_s"] = awake.presents;
        state.counters["cpu"] = awake.cpu;
        state.counters["bare_cpu"] = bareAwake;
        // What the game costs beyond presenting: a cpu of 0.05 beside a bare 0.02 gives 0.03 of a
        // core.
        state.counters["above_bare"] = awake.cpu - bareAwake;
        state.counters["away_presents_per_s"] = drowsy.presents;
        state.counters["away_cpu"] = drowsy.cpu;
        state.counters["away_bare_cpu"] = bareDrowsy;
        state.counters["away_above_bare"] = drowsy.cpu - bareDrowsy;
    }
}

void DesktopIdleMainMenu(benchmark::State& state) { idleWindow(state, scenes::kMainMenu); }
// One iteration already takes about two minutes: 61 s of the game and two bare runs of 30 s.
BENCHMARK(DesktopIdleMainMenu)->Iterations(1)->Unit(benchmark::kSecond);

void DesktopIdleLevel(benchmark::State& state) { idleWindow(state, scenes::kGame); }
BENCHMARK(DesktopIdleLevel)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
