// Projections of configuration documents, kept by each document's SHA-256 and computed one at a time on a
// thread of their own: a page asks for one and shows what there is, never waits for it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rewardserver/EconomyProjection.h"
#include "rewardserver/ProjectionFigures.h"

namespace rewardserver {

class ConfigProjections {
  public:
    enum class Stage { queued, running, done, failed };
    struct Projection {
        Stage stage = Stage::queued;
        std::vector<ProjectionFigure> figures;
        std::string error;
    };
    struct Held {
        std::string document;
        Projection projection;
    };
    // Documents kept; a finished projection used least recently goes first.
    static constexpr std::size_t kept = 32;
    // A failure (a time-out on a busy machine, say) is shown this long before asking again runs it again.
    static constexpr std::chrono::seconds retryFailedAfter{300};

    explicit ConfigProjections(ProjectionSettings settings,
                               std::chrono::seconds retryAfter = retryFailedAfter);

    // The projection of `document`, queued when its digest is new or it failed long enough ago. The document
    // is kept with it, so a candidate can be found again by its digest.
    Projection For(const std::string& document);
    // nullopt for a digest never seen, or no longer kept.
    std::optional<Held> Find(const std::string& digest);
    const ProjectionSettings& settings() const { return _settings; }

    static std::string DigestOf(const std::string& document);
    static const char* StageName(Stage stage);

  private:
    struct Entry {
        Held held;
        std::uint64_t used = 0;
        std::chrono::steady_clock::time_point finished;
    };
    void work(std::stop_token stop);
    bool makeRoom();  // with the lock held

    ProjectionSettings _settings;
    std::chrono::seconds _retryAfter;
    std::mutex _mutex;
    std::condition_variable_any _wake;
    std::map<std::string, Entry> _entries;
    std::deque<std::string> _queue;
    std::uint64_t _uses = 0;
    std::jthread _worker;  // last, so it stops (and ends a running child) before the rest goes
};

}  // namespace rewardserver
