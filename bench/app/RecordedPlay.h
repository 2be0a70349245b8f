// A recorded session of play: the protocol lines a player sent to a served session, replayed by the benchmarks.
#pragma once

#include <filesystem>
#include <functional>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/headless/HeadlessDriver.h"

namespace benchsupport {

struct RecordedLine {
    std::string command;
    std::string hit;  // for a tap: the object that caught it when recorded
};

// The object a tap's answer names; "nothing" when none caught it.
std::string tapHit(const nlohmann::json& answer);
// The recording checked in beside the benchmarks (bench/app/recorded_play.txt).
std::filesystem::path recordedPlayFile();
// Its lines, comments (from '#') left out; throws when the file cannot be read.
std::vector<RecordedLine> readRecordedPlay(const std::filesystem::path& file);
// One line as readRecordedPlay reads it back: a tap carries the object that caught it.
void writeRecordedLine(std::ostream& out, const std::string& command, const nlohmann::json& answer);
// Runs one line (`network` in lock step, as settleNetwork); false when it failed or a tap caught another object
// than when it was recorded. With `afterFrame`, `advance` and `network` run it after each of their frames.
bool replayLine(app::HeadlessDriver& driver, const RecordedLine& line, const std::function<void()>& afterFrame = {});

}  // namespace benchsupport
