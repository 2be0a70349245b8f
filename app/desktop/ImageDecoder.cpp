// A fixed pool of decoding threads over one queue; results wait in their job until the main thread takes them.
#include "app/desktop/ImageDecoder.h"


#include <algorithm>

#include "app/desktop/PngFile.h"
#include "engine/core/Log.h"

namespace app {
namespace {

const engine::Logger kLog{"ImageDecoder"};

bool everyPixelOpaque(const SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

}  // namespace

DecodedImage decodeImage(const std::filesystem::path& file) {
    // Read straight into the format textures take, so the upload on the main thread is a plain copy.
    std::string problem;
    SurfacePtr loaded = readPng(file, problem);
    if (!loaded) {
        kLog.line("cannot load image ", file.string(), ": ", problem);
        return {};
    }
    const bool opaque = everyPixelOpaque(*loaded);
    return {std::move(loaded), opaque};
}

unsigned ImageDecoder::defaultWorkers() { return static_cast<unsigned>(std::clamp(SDL_GetCPUCount(), 1, 4)); }

ImageDecoder::ImageDecoder(unsigned workers) {
    const auto run = [](void* decoder) {
        static_cast<ImageDecoder*>(decoder)->work();
        return 0;
    };
    for (unsigned i = 0; i < std::max(1u, workers); ++i)
        if (SDL_Thread* worker = SDL_CreateThread(run, "brixel-decode", this)) _workers.push_back(worker);
    if (_workers.empty()) kLog.line("no decoding thread: ", SDL_GetError(), "; images decode when drawn");
}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _queue.clear();
    }
    _queued.notify_all();
    for (SDL_Thread* worker : _workers) SDL_WaitThread(worker, nullptr);
}

void ImageDecoder::request(const std::string& key, std::filesystem::path file) {
    {
        std::lock_guard lock(_mutex);
        auto [job, added] = _jobs.try_emplace(key);
        if (!added) return;
        job->second.file = std::move(file);
        if (!_workers.empty()) _queue.push_back(&job->second);
    }
    _queued.notify_one();
}

bool ImageDecoder::requested(std::string_view key) const {
    std::lock_guard lock(_mutex);
    return _jobs.find(key) != _jobs.end();
}

DecodedImage ImageDecoder::take(std::string_view key) {
    std::unique_lock lock(_mutex);
    const auto job = _jobs.find(key);
    if (job == _jobs.end() || job->second.taken) return {};
    if (_workers.empty() && !job->second.done) {
        job->second.image = decodeImage(job->second.file);
        job->second.done = true;
    }
    _decoded.wait(lock, [&] { return job->second.done; });
    job->second.taken = true;
    return std::move(job->second.image);
}

void ImageDecoder::work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _queued.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_stopping) return;
        Job* job = _queue.front();
        _queue.pop_front();
        lock.unlock();
        DecodedImage image = decodeImage(job->file);
        lock.lock();
        job->image = std::move(image);
        job->done = true;
        _decoded.notify_all();
    }
}

}  // namespace app
