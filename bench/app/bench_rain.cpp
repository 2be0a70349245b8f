// Frames of the award rain at its fullest (about fifty coins in the air), against the idle game scene's frame.
#include <benchmark/benchmark.h>

#include "app/headless/HeadlessSession.h"
#include "bench/app/GreedyPlayer.h"
#include "cashout/CashOutManager.h"
#include "engine/core/Log.h"

namespace {

void AwardRainFrame(benchmark::State& state) {
    engine::Log::setQuiet(true);
    app::HeadlessSession::Options options;
    options.seed = 7;
    options.clockStart = *engine::parseDateTime("2026-03-14 09:00:00");
    app::HeadlessSession session(options);
    benchsupport::GreedyPlayer(session).enterGame();
    session.driver().advance(2);
    Voltrel::CashOut::CashOutManager* manager = Voltrel::CashOut::CashOutManager::instance();
    if (!manager || !manager->_awardRainView) {
        state.SkipWithError("no rain view in the layer");
        return;
    }
    engine::Engine& engine = session.engine();
    for (auto _ : state) {
        state.PauseTiming();
        manager->_awardRainView->setActive(false);
        manager->_awardRainView->setActive(true);
        session.driver().advance(3 + 5);  // the count-down, then five seconds of coins: the fullest sky
        state.ResumeTiming();
        for (int frame = 0; frame < 60; ++frame) engine.tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(AwardRainFrame)->Unit(benchmark::kMillisecond);

}  // namespace
