// A headless game session with the ads bridge started, plus recorders for a request's callbacks and events.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/CAd.h"
#include "app/GameSettings.h"
#include "app/headless/HeadlessSession.h"
#include "app/settings/Settings.h"
#include "platform/analytics/LocalAnalytics.h"

namespace adstest {

// Which callbacks of one request ran, in order.
struct Outcomes {
    std::vector<std::string> calls;
    std::function<void()> record(std::string what) {
        return [this, what = std::move(what)] { calls.push_back(what); };
    }
    void request(std::string_view scenes = "1", std::string_view position = "Gift") {
        Voltrel::Ad::CAd::Ad().ShowRewardAd(scenes, position, record("success"), record("skip"), record("noad"));
    }
};

class AdsTest : public ::testing::Test {
protected:
    // A fresh session on the main menu with the given settings on top of the defaults.
    void start(app::Settings::Values values = {}, std::filesystem::path prefs = {}, std::string scene = "0") {
        session.reset();
        settings = app::Settings::load(app::allSettings(), {}, [](const std::string&) { return std::nullopt; },
                                       values);
        app::HeadlessSession::Options options;
        options.scene = std::move(scene);
        options.seed = 7;
        options.prefsFile = std::move(prefs);
        options.clockStart = *engine::parseDateTime("2026-03-14 09:00:00");
        options.settings = &settings;
        session = std::make_unique<app::HeadlessSession>(options);
        advance(0.6);  // the services' dependency check answers
    }

    nlohmann::json send(const std::string& line) {
        const nlohmann::json answer = session->driver().execute(line);
        EXPECT_FALSE(answer.contains("error")) << line << " → " << answer.dump();
        return answer;
    }
    void advance(double seconds) { session->driver().advance(seconds); }
    engine::Engine& engine() { return session->engine(); }
    Voltrel::Ad::CAdBase& ad() { return Voltrel::Ad::CAd::Ad(); }

    const std::vector<platform::RecordedEvent>& events() { return engine().singleton<platform::LocalAnalytics>().events(); }
    int count(std::string_view event) {
        int n = 0;
        for (const auto& e : events()) n += e.name == event;
        return n;
    }

    app::Settings settings;
    std::unique_ptr<app::HeadlessSession> session;
};

}  // namespace adstest
