// Log lines are capped: a huge text is cut with a marker, never mid-character, and short ones pass whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Captured {
    std::vector<std::string> lines;
    int id = Log::addObserver([this](const std::string& line) { lines.push_back(line); });
    ~Captured() { Log::removeObserver(id); }
};

TEST(LogLineCap, LongTextsAreCutWithAMarkerOnACharacterBoundary) {
    Log::setQuiet(true);
    Captured captured;
    const size_t cap = Log::maxTextBytes;
    Log::write("t", std::string(cap, 'a'));
    Log::write("t", std::string(39u * 1024 * 1024, 'b'));
    // "é" is two bytes; the cap falls inside the last one.
    Log::write("t", std::string(cap - 1, 'c') + "\xC3\xA9" + "tail");
    Log::setQuiet(false);

    ASSERT_EQ(captured.lines.size(), 3u);
    EXPECT_EQ(captured.lines[0], "[t] " + std::string(cap, 'a'));
    const size_t cutBig = 39u * 1024 * 1024 - cap;
    EXPECT_EQ(captured.lines[1], "[t] " + std::string(cap, 'b') + " [cut: " + std::to_string(cutBig) + " more bytes]");
    EXPECT_EQ(captured.lines[2], "[t] " + std::string(cap - 1, 'c') + " [cut: 6 more bytes]");
}

}  // namespace
}  // namespace engine
