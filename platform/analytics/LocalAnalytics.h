// Stand-in for the hosted analytics service: keeps every event in memory and appends it as one JSON line to a file.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/RecordedEvent.h"

namespace platform {

class LocalAnalytics final : public AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // Empty folder: memory only. Lines are written by a background thread so the frame never waits on the disk.
    explicit LocalAnalytics(std::filesystem::path saveFolder = {});
    ~LocalAnalytics() override;  // writes what is queued, then joins the writer
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void checkDependencies(std::function<void(bool ok)> done) override;
    void setCollectionEnabled(bool enabled) override { _collectionEnabled = enabled; }
    void setSessionTimeout(std::chrono::seconds timeout) override { _sessionTimeout = timeout; }
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

    const std::vector<RecordedEvent>& events() const { return _events; }
    bool collectionEnabled() const { return _collectionEnabled; }
    std::chrono::seconds sessionTimeout() const { return _sessionTimeout; }
    std::filesystem::path file() const;
    void flush();  // blocks until every queued line is on disk

private:
    void writeLoop();

    std::filesystem::path _folder;
    std::vector<RecordedEvent> _events;
    bool _collectionEnabled = false;
    std::chrono::seconds _sessionTimeout{0};

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _drained;
    std::deque<std::string> _queue;
    bool _writing = false;
    bool _stopping = false;
    std::thread _writer;
    engine::Logger _log{"LocalAnalytics"};
};

}  // namespace platform
