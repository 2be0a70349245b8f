// Log sink: one mutex so lines from the preference writer and network threads never interleave.
#include "engine/core/Log.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/LogFile.h"

namespace engine {
namespace {

struct Sink {
    std::mutex mutex;
    LogFile file;
    std::map<int, Log::Observer> observers;
    int nextId = 1;
    bool quiet = false;
};

Sink& sink() {
    static Sink instance;
    return instance;
}

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
struct sigaction g_previous[std::size(kFatalSignals)];
std::terminate_handler g_previousTerminate = nullptr;

void onFatalSignal(int signal) {
    // Only async-signal-safe calls from here on: the queued lines go out with write(2), no lock is taken.
    static constexpr char kNote[] = "[Log] fatal signal: writing out the log\n";
    ssize_t ignored = ::write(STDERR_FILENO, kNote, sizeof kNote - 1);
    (void)ignored;
    sink().file.writeOutFromSignal();
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
    raise(signal);
}

void onTerminate() {
    // Not through Log::flush: std::terminate may come while a caller holds the sink's lock.
    sink().file.flush();
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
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

void Log::writeOutOnFatalErrors() {
    static bool installed = false;
    if (std::exchange(installed, true)) return;
    sink();  // constructed now, not first inside a signal handler
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) sigaction(kFatalSignals[i], &action, &g_previous[i]);
    g_previousTerminate = std::set_terminate(onTerminate);
}

void Log::write(std::string_view tag, std::string_view text) {
    std::string marker;
    text = capped(text, marker);
    std::string line;
    line.reserve(tag.size() + text.size() + marker.size() + 3);
    line.append("[").append(tag).append("] ").append(text).append(marker);
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    if (!s.quiet) std::fprintf(stderr, "%s\n", line.c_str());
    s.file.append(line);
    for (auto& [id, observer] : s.observers) observer(line);
}

void Log::mirrorToFile(const std::filesystem::path& file) {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.file.open(file);
}

void Log::flush() {
    Sink& s = sink();
    std::lock_guard lock(s.mutex);
    s.file.flush();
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
