// Lines are protocol commands; a tap's line ends in " # hit NAME", and lines starting with '#' are notes.
#include "bench/app/RecordedPlay.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <stdexcept>

#include "bench/app/ServedSession.h"

namespace benchsupport {
namespace {

// The writer and the reader share this mark. Its spaces belong to it, so "tap //A # hit B" splits
// into "tap //A" and "B" with no stray blanks.
constexpr std::string_view kHitMark = " # hit ";

}  // namespace

// A missing or null "hit" gives "nothing", so a tap that caught no object can still be compared on
// replay.
std::string tapHit(const nlohmann::json& answer) {
    const auto hit = answer.find("hit");
    return hit != answer.end() && hit->is_string() ? hit->get<std::string>() : "nothing";
}

std::filesystem::path recordedPlayFile() { return BRIXEL_RECORDED_PLAY; }

std::vector<RecordedLine> readRecordedPlay(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the recorded play " + file.string());
    std::vector<RecordedLine> lines;
    for (std::string text; std::getline(in, text);) {
        if (text.empty() || text.starts_with('#')) continue;
        const std::size_t mark = text.find(kHitMark);
        // The empty hit tells replayLine to skip the comparison.
        if (mark == std::string::npos) lines.push_back({text, {}});
        else lines.push_back({text.substr(0, mark), text.substr(mark + kHitMark.size())});
    }
    return lines;
}

void writeRecordedLine(std::ostream& out, const std::string& command, const nlohmann::json& answer) {
    out << command;
    // The key's presence decides, not its value: a tap that missed is written with "nothing".
    if (answer.is_object() && answer.contains("hit")) out << kHitMark << tapHit(answer);
    out << '\n';
}

bool replayLine(app::HeadlessDriver& driver, const RecordedLine& line, const std::function<void()>& afterFrame) {
    if (line.command == "network") {
        settleNetwork(driver.engine(), driver.frameSeconds(), afterFrame);
        return true;
    }
    // Only a caller with a per-frame callback needs this path; otherwise the command goes to
    // execute below. The 8 is the length of "advance " with its space.
    if (afterFrame && line.command.starts_with("advance ")) {
        double seconds = 0;
        const std::string_view number = std::string_view(line.command).substr(8);
        // A number that does not parse fails the line before any frame has run.
        if (std::from_chars(number.data(), number.data() + number.size(), seconds).ec != std::errc()) return false;
        driver.advance(seconds, afterFrame);
        return true;
    }
    const nlohmann::json answer = driver.execute(line.command);
    if (answer.is_object() && answer.contains("error")) return false;
    return line.hit.empty() || tapHit(answer) == line.hit;
}

}  // namespace benchsupport
