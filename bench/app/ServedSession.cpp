// The reward server comes up on a free loopback port; the session finds it through its settings.
#include "bench/app/ServedSession.h"

#include "app/GameSettings.h"
#include "cashout/CashOutManager.h"
#include "engine/core/Log.h"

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
        driver.execute("network");
        driver.execute("advance 0.5");
    }
    _cashOutOn = Voltrel::CashOut::CashOutManager::CashOutBool;
}

[[gnu::noinline]] void measuredFrame(engine::Engine& engine) { engine.tick(1.0 / 60); }

}  // namespace benchsupport
