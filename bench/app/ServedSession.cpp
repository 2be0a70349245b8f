// The reward server comes up on a free loopback port; the session finds it through its settings.
#include "bench/app/ServedSession.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/GameSettings.h"
#include "cashout/CashOutManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/web/WebClient.h"

namespace benchsupport {

namespace {

app::Settings servedSettings(const std::string& host) {
    app::Settings settings = app::Settings::load(app::allSettings(), {}, [](const std::string&) { return std::nullopt; }, {});
    settings.set("reward_host", host);
    settings.set("price_host", host);
    settings.set("reward_key", testing_support::RewardServerProcess::key);
    return settings;
}

}  // namespace

ServedSession::ServedSession() : _settings(servedSettings(_server.host())) {
    engine::Log::setQuiet(true);
    app::HeadlessSession::Options options;
    options.seed = 7;
    options.clockStart = *engine::parseDateTime("2026-03-14 09:00:00");
    options.settings = &_settings;
    _session = std::make_unique<app::HeadlessSession>(options);
    app::HeadlessDriver& driver = _session->driver();
    driver.execute("advance 1.5");  // the install attribution starts the reward module
    for (int tries = 0; tries < 5 && !Voltrel::CashOut::CashOutManager::CashOutBool; ++tries) {
        settleNetwork(engine(), driver.frameSeconds());
        driver.execute("advance 0.5");
    }
    _cashOutOn = Voltrel::CashOut::CashOutManager::CashOutBool;
}

void settleNetwork(engine::Engine& engine, double frameSeconds, const std::function<void()>& afterFrame) {
    // A few frames with nothing in flight: an answer's handler may send the next request a frame later.
    constexpr int kQuietFrames = 3;
    // Then a quiet spell in real time: a worker thread that handles an answer (the configuration copy's
    // writer) posts its result a moment later.
    constexpr auto kQuietSpell = std::chrono::milliseconds(50);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    engine::PreferenceStore& prefs = engine.prefs();
    const auto idle = [&] { return engine.web().idle() && engine.mainThread().empty() && prefs.durableWaits() == 0; };
    for (int quiet = 0;;) {
        if (prefs.durableWaits() > 0) prefs.flush();  // a request held back until its record is on disk
        // The transfers advance on polls between frames; their handlers run as in the next frame's poll.
        for (engine.web().poll(); !engine.web().idle(); engine.web().poll()) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("the reward server did not answer");
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        engine.tick(frameSeconds);
        if (afterFrame) afterFrame();
        quiet = idle() ? quiet + 1 : 0;
        if (quiet < kQuietFrames) continue;
        const auto spellEnd = std::chrono::steady_clock::now() + kQuietSpell;
        while (engine.mainThread().empty() && std::chrono::steady_clock::now() < spellEnd)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (engine.mainThread().empty()) return;
        quiet = 0;
    }
}

[[gnu::noinline]] void measuredFrame(engine::Engine& engine) { engine.tick(1.0 / 60); }

}  // namespace benchsupport
