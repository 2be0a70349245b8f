// Log sink: one mutex so lines from the preference writer and network threads never interleave.
#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct Sink {
    std::mutex mutex;
    std::ofstream file;
    std::map<int, Log::Observer> observers;
    int nextId = 1;
    bool quiet = false;
};

Sink& sink() {
    static Sink instance;
    return instance;
}

// Cuts on a UTF-8 character boundary and says how much was left out.
std::string_view capped(std::string_view text, std::string& marker) {
    if (text.size() <= Log::maxTextBytes) return text;
    size_t cut = Log::maxTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    marker = " [cut: " + std::to_string(text.size() - cut) + " more bytes]";
    return text.substr(0, cut);
}

}  // namespace

void Log::write(std::string_view tag, std::string_view text) {
    std::string marker;
    text = capped(text, marker);
    std::string line;
    line.reserve(tag.size() + text.size() + marker.size() + 3);
    line.append("[").append(tag).append("] ").append(text).append(marker);
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    if (!s.quiet) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file.is_open()) s.file << line << '\n' << std::flush;
    for (auto& [id, observer] : s.observers) observer(line);
}

void Log::mirrorToFile(const std::filesystem::path& file) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.file.close();
    s.file.open(file, std::ios::app);
}

int Log::addObserver(Observer observer) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.observers.emplace(id, std::move(observer));
    return id;
}

void Log::removeObserver(int id) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.observers.erase(id);
}

void Log::setQuiet(bool quiet) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

}  // namespace engine
