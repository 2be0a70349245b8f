// Both scenes registered on a fresh headless engine, driven through the headless protocol.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/headless/HeadlessDriver.h"
#include "tests/support/EngineFixture.h"

namespace scenetest {

// Registers the build list and the protocol commands the game adds on `engine`.
void prepare(engine::Engine& engine, app::HeadlessDriver& driver);

class SceneTest : public testsupport::EngineTest {
protected:
    SceneTest() { prepare(engine, driver); }

    void open(int scene) {
        engine.loadScene(scene);
        advance(1.6);  // entrance animations
    }
    nlohmann::json run(const std::string& line) { return driver.execute(line); }
    std::string text(const std::string& path) { return run("find " + path).value("text", std::string("<no text>")); }
    bool active(const std::string& path) { return run("find " + path).value("activeInHierarchy", false); }

    app::HeadlessDriver driver{engine, testsupport::kFrame};
};

}  // namespace scenetest
