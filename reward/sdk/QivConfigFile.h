// The configuration copy kept on the device, read and written off the main thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace QivNS {

class QivConfigFile {
public:
    // An empty path keeps no copy: saving fails and loading finds none.
    QivConfigFile(std::filesystem::path file, engine::MainThreadQueue& mainThread);
    ~QivConfigFile();  // finishes queued work; results not yet delivered are dropped

    // Replaces the copy atomically (temporary file, then rename); onDone runs on the main thread.
    void Save(std::string text, std::function<void(bool saved)> onDone);
    // onDone gets the copy's text, or nullopt when there is none or it cannot be read.
    void Load(std::function<void(std::optional<std::string>)> onDone);

    const std::filesystem::path& path() const { return _file; }

private:
    void run(std::stop_token stop);
    void enqueue(std::function<void()> job);
    bool write(const std::string& text) const;
    std::optional<std::string> read() const;

    std::filesystem::path _file;
    engine::MainThreadQueue& _mainThread;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::deque<std::function<void()>> _jobs;
    engine::Logger _log{"QivConfigFile"};
    std::jthread _worker;  // last: starts after everything it uses
};

}  // namespace QivNS
