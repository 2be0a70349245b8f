// Decodes image files into surfaces on worker threads, several at once, so neither the disk nor the inflating
// runs on the main thread; the main thread only waits for an image it is about to draw.
#pragma once

#include <condition_variable>
#include <deque>
#include <SDL.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/DrawList.h"
#include "app/desktop/SurfacePtr.h"

namespace app {

struct DecodedImage {
    SurfacePtr surface;   // ABGR8888; null when the file could not be read (logged)
    bool opaque = false;  // every pixel's alpha is full, so drawing it needs no blending
    Coverage coverage;    // where it has any alpha
};

class ImageDecoder {
public:
    explicit ImageDecoder(unsigned workers = defaultWorkers());
    ~ImageDecoder();  // drops what was not taken; a decode under way finishes first
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Queues `file` under `key` unless that key was requested before (taken or not).
    void request(const std::string& key, std::filesystem::path file);
    bool requested(std::string_view key) const;
    // The image under `key`, once decoded (waits for it); each key is handed out once, later calls get none.
    DecodedImage take(std::string_view key);

    static unsigned defaultWorkers();

private:
    struct Job {
        std::filesystem::path file;
        bool done = false;
        bool taken = false;
        DecodedImage image;
    };
    void work();

    mutable std::mutex _mutex;
    std::condition_variable _queued, _decoded;
    std::map<std::string, Job, std::less<>> _jobs;
    std::deque<Job*> _queue;  // map nodes stay put, so the workers may hold them
    bool _stopping = false;
    std::vector<SDL_Thread*> _workers;  // SDL's threads, which free SDL's per-thread error text when they end
};

// Reads and converts one file as a worker does; exposed for tests.
DecodedImage decodeImage(const std::filesystem::path& file);

}  // namespace app
