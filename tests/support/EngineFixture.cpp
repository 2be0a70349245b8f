// Fixture plumbing shared by every engine-level test.
#include "tests/support/EngineFixture.h"

#include <cmath>

#include "engine/core/Log.h"

namespace testsupport {

engine::EngineOptions headlessOptions() {
    engine::EngineOptions options;
    options.seed = 12345;
    options.simulatedClockStart = *engine::parseDateTime("2026-03-14 09:00:00");
    // CTest names the checkout; a test binary run by hand falls back to the one it was built from.
    const char* source = std::getenv("BRIXEL_SOURCE_DIR");
    options.resourcesDir = std::string(source ? source : BRIXEL_SOURCE_DIR) + "/resources";
    return options;
}

void EngineTest::advance(double seconds) {
    const int count = static_cast<int>(std::ceil(seconds / kFrame - 1e-9));
    frames(count);
}

void EngineTest::frames(int count) {
    for (int i = 0; i < count; ++i) engine.tick(kFrame);
}

LogCapture::LogCapture() : _id(engine::Log::addObserver([this](const std::string& line) { _lines.push_back(line); })) {}

LogCapture::~LogCapture() { engine::Log::removeObserver(_id); }

bool LogCapture::contains(const std::string& text) const {
    for (const auto& line : _lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace testsupport
