// CPU share of one core for one second of the game left alone, drawn where the player never looks: frames paced
// as the desktop loop paces them, each ticked and drawn by SDL's software renderer into an off-screen 540 x 960
// surface (no window, no GL). The player's window is measured by bench_desktop_idle.cpp.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>

#include "app/desktop/FontSet.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/SdlRenderer.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/SceneDrawer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameDemand.h"
#include "scenes/SceneCatalog.h"

namespace {

using Clock = std::chrono::steady_clock;

void idleShare(benchmark::State& state, int scene) {
    TTF_Init();
    engine::EngineOptions options;
    options.seed = 1;
    options.resourcesDir = BRIXEL_SOURCE_DIR "/resources";
    options.simulatedClockStart = *engine::parseDateTime("2026-03-14 09:00:00");
    engine::Engine engine(options);
    scenes::registerAll(engine);
    engine.prefs().setInt("SwitchScenes", 2);
    engine.prefs().setInt("FirstEnter1", 1);
    engine.screen().setWindowSize({540, 960});
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        app::FontSet fonts;
        app::SdlRenderer drawer(sdl, engine.screen(), engine.resourcesDir(), fonts);
        const app::FramePacer pacer(app::FramePacer::kDefaultRefresh);
        double waited = pacer.framePeriod();
        auto frame = [&] {
            const auto start = Clock::now();
            engine.tick(app::FramePacer::stepFor(waited + pacer.framePeriod() * 0.1, waited));
            engine::drawScene(engine, drawer);
            const double spent = std::chrono::duration<double>(Clock::now() - start).count();
            waited = pacer.waitAfterFrame(spent, engine::nextDeadline(engine), engine::decorating(engine), 10);
            return spent + waited;
        };
        engine.loadScene(scene);
        for (double settled = 0; settled < 3;) settled += frame();  // entrance animations are over
        double busy = 0, frames = 0, elapsed = 0;
        for (auto _ : state) {
            for (double second = 0; second < 1; ++frames) {
                const auto start = Clock::now();
                second += frame();
                busy += std::chrono::duration<double>(Clock::now() - start).count();
            }
            elapsed += 1;
        }
        state.counters["cpu_share"] = busy / elapsed;
        state.counters["frames_per_second"] = frames / elapsed;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    TTF_Quit();
}

// The menu's rays are decoration: a few frames a second.
void UnseenSurfaceIdleMainMenuCpuShare(benchmark::State& state) { idleShare(state, scenes::kMainMenu); }
BENCHMARK(UnseenSurfaceIdleMainMenuCpuShare)->Unit(benchmark::kMillisecond)->Iterations(3);

// A level waiting for its first tap: the hint pulse is decoration too.
void UnseenSurfaceInLevelCpuShare(benchmark::State& state) { idleShare(state, scenes::kGame); }
BENCHMARK(UnseenSurfaceInLevelCpuShare)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
