// The per-frame component walk: cost per active object, and allocations in a frame where nothing changes.
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/runtime/Engine.h"

namespace {

// The cheapest component that takes part in both update stages.
class Counter : public engine::Component {
public:
    long frames = 0;

protected:
    void onUpdate(double) override { ++frames; }
    void onLateUpdate(double) override { ++frames; }
};

// A component without per-frame hooks, as most of a scene's are (texts, images, buttons).
class Still : public engine::Component {};

// Objects in rows of 100 under one parent each, every object with one ticking and one still component.
void FramePerActiveObject(benchmark::State& state) {
    engine::EngineOptions options;
    options.seed = 1;
    engine::Engine engine(options);
    const int count = static_cast<int>(state.range(0));
    engine::SceneObject* row = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0) row = &engine.createObject("Row");
        engine::SceneObject& object = row->createChild("Cell");
        object.addComponent<Counter>();
        object.addComponent<Still>();
    }
    engine.tick(1.0 / 60);
    engine.tick(1.0 / 60);
    const std::size_t allocationsBefore = benchsupport::allocationCount();
    for (auto _ : state) engine.tick(1.0 / 60);
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(benchsupport::allocationCount() - allocationsBefore) / static_cast<double>(state.iterations()));
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(FramePerActiveObject)->Arg(100)->Arg(1000)->Arg(20000);

}  // namespace
