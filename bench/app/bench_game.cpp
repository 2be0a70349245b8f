// Whole-game costs headless: idle frames of the menu and of two levels, frames of play, ten levels end to end,
// and the time to the first answer.
#include <benchmark/benchmark.h>
#include <valgrind/valgrind.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/headless/HeadlessSession.h"
#include "bench/app/GreedyPlayer.h"
#include "bench/app/RecordedPlay.h"
#include "bench/app/ServedSession.h"
#include "board/CreateStar.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenRunner.h"

namespace {

app::HeadlessSession::Options sessionOptions() {
    app::HeadlessSession::Options options;
    options.seed = 7;
    options.clockStart = *engine::parseDateTime("2026-03-14 09:00:00");
    return options;
}

// Under callgrind each frame benchmark runs one fixed count of frames, which frame_instructions.sh divides by.
void countedUnderCallgrind(benchmark::internal::Benchmark* bench) {
    if (RUNNING_ON_VALGRIND) bench->Iterations(600);
}

// The idle frames, each in the state the player sees: the reward server answering, cash-out on.
void idleFrames(benchmark::State& state, const std::vector<std::string>& commands) {
    benchsupport::ServedSession served;
    if (!served.cashOutOn()) {
        state.SkipWithError("cash-out did not come on");
        return;
    }
    for (const std::string& line : commands) served.session().driver().execute(line);
    engine::Engine& engine = served.engine();
    for (auto _ : state) benchsupport::measuredFrame(engine);
    state.counters["tweens"] = static_cast<double>(engine.tweens().runningCount());
    if (CreateStar* board = CreateStar::instance.get()) {
        state.counters["hint_tiles"] = static_cast<double>(board->MaxPreStarArea.size());
        state.counters["pulsing"] = board->hintPulse.running();
    }
}

void IdleMainMenuFrame(benchmark::State& state) { idleFrames(state, {"advance 2"}); }
BENCHMARK(IdleMainMenuFrame)->Apply(countedUnderCallgrind);

// The first tutorial level waiting for its tap: a large hint group pulses.
void IdleTutorialLevelFrame(benchmark::State& state) { idleFrames(state, {"tap //Scene2_btn", "advance 5"}); }
BENCHMARK(IdleTutorialLevelFrame)->Apply(countedUnderCallgrind);

// Level 7 waiting for a tap: coins, reward markers and the hint pulse on the board.
void IdleLevelFrame(benchmark::State& state) {
    idleFrames(state, {"pref set int SwitchScenes 2", "pref set int Noviclevel 6", "pref set int index 6",
                       "pref set int FirstMoneyCount 1", "load 1", "advance 5"});
}
BENCHMARK(IdleLevelFrame)->Apply(countedUnderCallgrind);

// Frames of recorded play on a served session (cash-out on, the hint pulsing): taps, pops, falls, the score
// counting up, reward dialogs and their videos, level ends. Each frame is timed on its own (taps between frames
// count with play); `per_frame` is the mean frame of play, while the frames that load a level and start its
// objects are reported apart (`load_ms`, one load per level), and `network` lines, whose frames wait in real time
// for the server, are not timed.
void PlayFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto lines = benchsupport::readRecordedPlay(benchsupport::recordedPlayFile());
    std::int64_t frames = 0, loads = 0;
    double playSeconds = 0, loadSeconds = 0;
    int diverged = 0;
    for (auto _ : state) {
        benchsupport::ServedSession served;
        if (!served.cashOutOn()) {
            state.SkipWithError("cash-out did not come on");
            return;
        }
        app::HeadlessDriver& driver = served.session().driver();
        engine::Engine& engine = served.engine();
        const double before = playSeconds + loadSeconds;
        const engine::SceneObject* root = &engine.sceneRoot();
        int loading = 0;  // frames left of the current load: the one that builds the scene and the one that starts it
        Clock::time_point last;
        const auto frameDone = [&] {
            const Clock::time_point now = Clock::now();
            const double seconds = std::chrono::duration<double>(now - last).count();
            last = now;
            if (std::exchange(root, &engine.sceneRoot()) != &engine.sceneRoot()) loading = 2;
            if (loading > 0) {
                --loading;
                loadSeconds += seconds;
                loads += loading == 1;
            } else {
                playSeconds += seconds;
                ++frames;
            }
        };
        for (const benchsupport::RecordedLine& line : lines) {
            if (line.command == "network") {
                if (!benchsupport::replayLine(driver, line)) ++diverged;
                root = &engine.sceneRoot();
                continue;
            }
            last = Clock::now();
            if (!benchsupport::replayLine(driver, line, frameDone)) ++diverged;
            playSeconds += std::chrono::duration<double>(Clock::now() - last).count();  // a tap's own work
        }
        state.SetIterationTime(playSeconds + loadSeconds - before);
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["diverged"] = diverged;  // lines whose tap caught another object than when recorded
    state.counters["per_frame"] = playSeconds / static_cast<double>(std::max<std::int64_t>(frames, 1)) * 1e6;  // µs
    state.counters["load_ms"] = loadSeconds / static_cast<double>(std::max<std::int64_t>(loads, 1)) * 1e3;
    state.counters["loads"] = static_cast<double>(loads);
}
BENCHMARK(PlayFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
