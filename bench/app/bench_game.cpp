// Whole-game costs headless: idle frames of the menu and the game scene, frames of play, ten levels end to end,
// and the time to the first answer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/headless/HeadlessSession.h"
#include "bench/app/GreedyPlayer.h"
#include "engine/core/Log.h"

namespace {

app::HeadlessSession::Options sessionOptions() {
    app::HeadlessSession::Options options;
    options.seed = 7;
    options.clockStart = *engine::parseDateTime("2026-03-14 09:00:00");
    return options;
}

void IdleMainMenuFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    app::HeadlessSession session(sessionOptions());
    session.driver().advance(2);
    for (auto _ : state) session.engine().tick(1.0 / 60);
}
BENCHMARK(IdleMainMenuFrame);

void IdleGameSceneFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    app::HeadlessSession session(sessionOptions());
    benchsupport::GreedyPlayer(session).enterGame();
    session.driver().advance(5);
    for (auto _ : state) session.engine().tick(1.0 / 60);
}
BENCHMARK(IdleGameSceneFrame);

// Frames of a level being played: taps, pops, falls and the score counting up, protocol time excluded.
void PlayFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    app::HeadlessSession session(sessionOptions());
    benchsupport::GreedyPlayer player(session);
    player.enterGame();
    engine::Engine& engine = session.engine();
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::int64_t before = engine.time().frameCount;
        const auto start = std::chrono::steady_clock::now();
        if (player.step() == benchsupport::GreedyPlayer::Step::NoGroupLeft) {
            state.PauseTiming();
            player.playLevel();
            state.ResumeTiming();
            continue;
        }
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
        frames += engine.time().frameCount - before;
        state.SetIterationTime(elapsed.count());
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["per_frame"] = benchmark::Counter(static_cast<double>(frames),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlayFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ten levels from the main menu, reported as frames of simulated play per second of real time.
void TenLevels(benchmark::State& state) {
    engine::Log::setQuiet(true);
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<app::HeadlessSession>(sessionOptions());
        benchsupport::GreedyPlayer player(*session);
        const std::int64_t before = session->engine().time().frameCount;
        state.ResumeTiming();
        player.enterGame();
        for (int level = 0; level < 10; ++level) player.playLevel();
        frames += session->engine().time().frameCount - before;
        state.PauseTiming();
        state.counters["last_level"] = session->driver().execute("board").value("level", -1);
        session.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(TenLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

// From nothing to the answer of the first command, as a QA script sees `brixel --headless` start.
void HeadlessFirstAnswer(benchmark::State& state) {
    engine::Log::setQuiet(true);
    for (auto _ : state) {
        auto session = std::make_unique<app::HeadlessSession>(sessionOptions());
        benchmark::DoNotOptimize(session->driver().execute("scene"));
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(HeadlessFirstAnswer)->Unit(benchmark::kMillisecond);

}  // namespace
