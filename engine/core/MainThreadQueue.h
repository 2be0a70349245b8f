// Work handed to the main thread from any other thread, run at the start of the next frame.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void post(std::function<void()> work);
    // Runs everything posted before the call; work posted meanwhile waits for the next frame. Work that throws is
    // logged and the rest still runs.
    void drain();
    bool empty() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
    std::atomic<bool> _posted{false};  // _pending is not empty; read without the lock, so idle frames skip it
};

}  // namespace engine
