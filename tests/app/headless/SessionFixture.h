// An in-process headless session on the demo scene, answering protocol lines as the executable would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/headless/HeadlessSession.h"
#include "engine/core/DeviceClock.h"

// SetUp calls start with its defaults, so a test begins with a session already running. send
// passes one line to that session's driver and returns the JSON reply, and a test may call start
// again for another scene or preference file.
class HeadlessTest : public ::testing::Test {
protected:
    std::unique_ptr<app::HeadlessSession> session;

    void start(std::string scene = "demo", std::filesystem::path prefs = {}) {
        // The old session goes first; otherwise it would still be alive while make_unique builds
        // the new one.
        session.reset();
        app::HeadlessSession::Options options;
        options.scene = std::move(scene);
        options.seed = 99;
        options.prefsFile = std::move(prefs);
        options.clockStart = *engine::parseDateTime("2026-03-14 09:00:00");
        session = std::make_unique<app::HeadlessSession>(options);
    }
    void SetUp() override { start(); }

    nlohmann::json send(const std::string& line) { return session->driver().execute(line); }
};
