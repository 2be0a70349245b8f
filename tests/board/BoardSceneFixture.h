// A headless engine with both scenes registered, the protocol driver and helpers to lay out a board.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/HeadlessDriver.h"
#include "tests/support/EngineFixture.h"

namespace boardtest {

class BoardSceneTest : public testsupport::EngineTest {
protected:
    BoardSceneTest();

    // Rows from the bottom up; '.' is an empty cell, a digit a colour.
    static std::vector<std::vector<int>> rows(const std::vector<std::string>& bottomUp);
    // Mode 2 resuming `board` at level `index`, as the menu's continue would; the board slides in.
    void resumeMode2(const std::vector<std::string>& bottomUp, int index = 7);
    void enterGame();
    nlohmann::json run(const std::string& line) { return driver.execute(line); }
    nlohmann::json board() { return run("board"); }
    int pref(const char* key) const;

    app::HeadlessDriver driver{engine, testsupport::kFrame};
};

}  // namespace boardtest
