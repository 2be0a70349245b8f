// The log file, written by a background thread so no caller waits for the disk.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class LogFile {
public:
    LogFile() = default;
    ~LogFile();  // writes whatever is still queued
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Appends to `file` from now on; an empty path closes the file. Lines queued before go to the old file.
    void open(const std::filesystem::path& file);
    bool isOpen() const { return _fd >= 0; }
    // Queues one line (the newline is added here).
    void append(std::string_view line);
    // Returns once everything queued so far is in the file.
    void flush();
    // For a fatal signal: writes what is queued with write(2) only, taking no lock. Best effort by nature.
    void writeOutFromSignal() noexcept;

private:
    void run();
    void stop();

    std::mutex _mutex;
    std::condition_variable _wake;      // the writer: there is work, or it should stop
    std::condition_variable _written;   // flush(): the writer caught up
    std::string _queued;                // lines not yet taken by the writer
    std::string _taking;                // the writer's current batch
    std::uint64_t _queuedUpTo = 0;      // bytes ever queued
    std::uint64_t _writtenUpTo = 0;     // bytes ever written
    std::atomic<bool> _queueBusy{false};  // a caller is changing _queued: the signal path leaves it alone
    std::atomic<bool> _batchPending{false};  // _taking holds lines the writer may not have written yet
    bool _stopping = false;
    std::atomic<int> _fd{-1};
    std::thread _thread;
};

}  // namespace engine
