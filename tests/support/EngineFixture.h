// A fresh headless engine per test: fixed seed, simulated device clock, memory-only preferences.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace testsupport {

constexpr double kFrame = 1.0 / 60.0;

engine::EngineOptions headlessOptions();

class EngineTest : public ::testing::Test {
protected:
    // Declared before the engine so hooks that run while the engine is torn down can still write to it.
    std::vector<std::string> journal;
    engine::Engine engine{headlessOptions()};

    // Runs whole frames until at least `seconds` of game time have passed.
    void advance(double seconds);
    void frames(int count);
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    bool contains(const std::string& text) const;
    const std::vector<std::string>& lines() const { return _lines; }

private:
    int _id;
    std::vector<std::string> _lines;
};

}  // namespace testsupport
