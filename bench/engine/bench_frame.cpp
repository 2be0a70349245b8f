// One frame of a busy scene: 200 objects, 100 of them with an endless tween running.
#include <benchmark/benchmark.h>

#include "engine/runtime/Engine.h"
#include "engine/tween/Tweens.h"

namespace {

void FrameWith200ObjectsAnd100Tweens(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    engine::SceneObject& board = engine.createObject("Board");
    for (int i = 0; i < 200; ++i) {
        engine::SceneObject& tile = board.createChild("Tile");
        tile.setLocalPosition({static_cast<float>(i % 10) * 100, static_cast<float>(i / 10) * 100, 0});
        if (i % 2 != 0) continue;
        // Endless, so the count stays at 100 however many frames the benchmark runs.
        if (i % 4 == 0)
            engine::moveLocal(tile, engine::Axis::Y, tile.localPosition().y + 50, 0.3)
                .withEase(engine::Ease::OutBack)
                .repeatForever(engine::LoopMode::BackAndForth);
        else
            engine::scaleTo(tile, 1.08f, 0.5).repeatForever(engine::LoopMode::BackAndForth);
    }
    engine.tick(1.0 / 60);
    for (auto _ : state) engine.tick(1.0 / 60);
    state.counters["tweens"] = static_cast<double>(engine.tweens().runningCount());
}
BENCHMARK(FrameWith200ObjectsAnd100Tweens);

// The tween stage alone, for the same 100 tweens.
void TweenStageFor100Tweens(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    engine::SceneObject& board = engine.createObject("Board");
    for (int i = 0; i < 100; ++i)
        engine::moveLocal(board.createChild("Tile"), engine::Axis::X, 100, 0.3).repeatForever(engine::LoopMode::BackAndForth);
    for (auto _ : state) engine.tweens().advance(1.0 / 60);
}
BENCHMARK(TweenStageFor100Tweens);

}  // namespace
