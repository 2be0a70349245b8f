// One writer thread per open file: callers append under a short lock, the writer hands batches to write(2).
#include "engine/core/LogFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

void writeAll(int fd, const char* data, std::size_t size) noexcept {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return;  // a full disk must not take the game down: the lines are dropped
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
}

}  // namespace

LogFile::~LogFile() { stop(); }

void LogFile::open(const std::filesystem::path& file) {
    stop();
    if (file.empty()) return;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    _fd = fd;
    _stopping = false;
    _thread = std::thread([this] { run(); });
}

void LogFile::append(std::string_view line) {
    if (_fd < 0) return;
    bool wasEmpty = false;
    {
        std::lock_guard lock(_mutex);
        wasEmpty = _queued.empty();
        _queueBusy = true;
        _queued.append(line).push_back('\n');
        _queueBusy = false;
        _queuedUpTo += line.size() + 1;
    }
    // A queue that was not empty has already woken the writer, which takes all of it.
    if (wasEmpty) _wake.notify_one();
}

void LogFile::flush() {
    if (_fd < 0) return;
    std::unique_lock lock(_mutex);
    const std::uint64_t target = _queuedUpTo;
    _wake.notify_one();
    _written.wait(lock, [&] { return _writtenUpTo >= target || _stopping; });
}

void LogFile::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return !_queued.empty() || _stopping; });
        if (_queued.empty()) break;  // stopping, and nothing left
        _taking.clear();
        _taking.swap(_queued);
        _batchPending = true;
        lock.unlock();
        writeAll(_fd, _taking.data(), _taking.size());
        _batchPending = false;
        lock.lock();
        _writtenUpTo += _taking.size();
        _written.notify_all();
    }
}

void LogFile::stop() {
    if (_thread.joinable()) {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        _thread.join();
    }
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _written.notify_all();
}

void LogFile::writeOutFromSignal() noexcept {
    const int fd = _fd;
    if (fd < 0) return;
    if (_batchPending) writeAll(fd, _taking.data(), _taking.size());
    if (!_queueBusy) writeAll(fd, _queued.data(), _queued.size());
}

}  // namespace engine
