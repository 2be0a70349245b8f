// Tagged log lines to stderr, optionally mirrored to a file and to observers (tests read them there).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    using Observer = std::function<void(const std::string& line)>;

    // A longer text is cut there, with a marker saying how many bytes were left out.
    static constexpr size_t maxTextBytes = 4096;

    // Writes "[tag] text" as one line. Safe from any thread.
    static void write(std::string_view tag, std::string_view text);
    // Lines also go to `file` (appended by a background thread; an empty path stops it). stderr stays immediate.
    static void mirrorToFile(const std::filesystem::path& file);
    // Returns once every line written so far is in the mirror file.
    static void flush();
    // On a crash signal or std::terminate the mirror file gets every queued line before the process dies.
    static void writeOutOnFatalErrors();
    // Returns an id for removeObserver.
    static int addObserver(Observer observer);
    static void removeObserver(int id);
    static void setQuiet(bool quiet);  // stops stderr output; observers and file still get lines
    // Drops every line before it is even formatted: for batch tools that run the game's code by the million.
    static void setMuted(bool muted) { _muted.store(muted, std::memory_order_relaxed); }
    static bool muted() { return _muted.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<bool> _muted{false};
};

// A per-class logger: `Logger log{"CreateStar"}; log.line("built ", n, " tiles");`
class Logger {
public:
    explicit Logger(std::string tag) : _tag(std::move(tag)) {}

    template <class... Parts>
    void line(const Parts&... parts) const {
        if (Log::muted()) return;
        std::ostringstream text;
        (text << ... << parts);
        Log::write(_tag, text.str());
    }

    const std::string& tag() const { return _tag; }

private:
    std::string _tag;
};

}  // namespace engine
