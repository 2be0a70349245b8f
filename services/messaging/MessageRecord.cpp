// The record's lines, gathered without repeats and written at exit.
#include "services/messaging/MessageRecord.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"

namespace Voltrel::MessageRecord {

namespace {

// Gathers tab-separated "send" and "listen" lines in memory and writes them out at normal process
// exit. sent and heard build a line, shorten the caller's path with sourcePath and pass it to the
// single Record, whose set drops repeats and keeps the lines sorted. They do not test whether
// recording is on, so callers ask on() first.
const engine::Logger kLog{"MessageRecord"};

// Linux ends each argument with a NUL: the trailing ones are dropped first, so "a\0b\0" becomes
// "a", a tab, then "b".
std::string commandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!line.empty() && line.back() == '\0') line.pop_back();
    for (char& c : line)
        if (c == '\0') c = '\t';
    return line;
}

class Record {
public:
    explicit Record(const char* folder) : _folder(folder ? folder : "") {}
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    bool on() const { return !_folder.empty(); }
    void add(std::string line) {
        const std::lock_guard lock(_mutex);
        _lines.insert(std::move(line));
    }
    // One file per process, named so that processes never share one.
    void write() {
        const std::lock_guard lock(_mutex);
        std::error_code made;
        // The error_code overload does not throw; if the folder cannot be made, the stream check
        // below reports it.
        std::filesystem::create_directories(_folder, made);
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        const std::filesystem::path file =
            std::filesystem::path(_folder) / (std::to_string(getpid()) + "-" + std::to_string(stamp) + ".tsv");
        std::ofstream out(file);
        out << "command\t" << commandLine() << '\n';
        for (const auto& line : _lines) out << line << '\n';
        if (!out) kLog.line("could not write the message record ", file.string());
    }

private:
    std::string _folder;
    std::mutex _mutex;
    std::set<std::string> _lines;
};

// Never destroyed, so code that sends messages while the process ends still finds it; written at exit.
Record& record() {
    static Record* const held = [] {
        auto* made = new Record(std::getenv("BRIXEL_MESSAGE_RECORD"));
        // The exit hook is registered only when a folder is set, and its record() call finds the
        // static already built.
        if (made->on()) std::atexit([] { record().write(); });
        return made;
    }();
    return *held;
}

}  // namespace

bool on() {
    static const bool recording = record().on();
    return recording;
}

std::string sourcePath(std::string_view file) {
    namespace fs = std::filesystem;
    fs::path path(file);
    // A compiler launched with relative paths (ccache does so) names files from the build folder.
    if (path.is_relative()) path = fs::path(BRIXEL_BUILD_DIR) / path;
    // Works on the text of the paths alone, without reading the disk or resolving links. A result
    // starting with ".." lies outside the source tree, so only its file name is kept.
    const fs::path inTree = path.lexically_normal().lexically_relative(BRIXEL_SOURCE_DIR);
    if (inTree.empty() || *inTree.begin() == "..") return path.filename().string();
    return inTree.generic_string();
}

void sent(MessageName name, const Voltrel::CallSite& where) {
    record().add("send\t" + std::string(name.text()) + '\t' + sourcePath(where.file_name()));
}

void heard(MessageName name, std::string_view listener, const Voltrel::CallSite& where) {
    record().add("listen\t" + std::string(name.text()) + '\t' + std::string(listener) + '\t' +
                 sourcePath(where.file_name()));
}

}  // namespace Voltrel::MessageRecord
