// A fixed pool of decoding threads over one queue; results wait in their job until the main thread takes them.
#include "app/desktop/ImageDecoder.h"


#include <algorithm>

#include "app/desktop/PngFile.h"
#include "engine/core/Log.h"

namespace app {
namespace {

const engine::Logger kLog{"ImageDecoder"};

// The texels with any alpha, for `Coverage`, and whether every one has full alpha.
void scanAlpha(const SDL_Surface& surface, DecodedImage& image) {
    const float w = static_cast<float>(surface.w), h = static_cast<float>(surface.h);
    Coverage covered{2, -1, 2, -1, 4, -4, 2, -2};  // empty until a texel counts
    bool opaque = true;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        int first = 0, last = surface.w - 1;
        while (first <= last && (row[first] >> 24) == 0) ++first;
        if (first > last) {
            opaque = false;
            continue;
        }
        while ((row[last] >> 24) == 0) --last;
        for (int x = 0; opaque && x < surface.w; ++x) opaque = (row[x] >> 24) == 0xFF;
        // Filtering reads a texel up to one texel away from a sample, so each texel counts a texel wider.
        const float left = static_cast<float>(first - 1) / w, right = static_cast<float>(last + 2) / w;
        const float top = static_cast<float>(y - 1) / h, bottom = static_cast<float>(y + 2) / h;
        covered.minU = std::min(covered.minU, left);
        covered.maxU = std::max(covered.maxU, right);
        covered.minV = std::min(covered.minV, top);
        covered.maxV = std::max(covered.maxV, bottom);
        covered.minSum = std::min(covered.minSum, left + top);
        covered.maxSum = std::max(covered.maxSum, right + bottom);
        covered.minDiff = std::min(covered.minDiff, left - bottom);
        covered.maxDiff = std::max(covered.maxDiff, right - top);
    }
    image.opaque = opaque;
    image.coverage = covered;
}

}  // namespace

DecodedImage decodeImage(const std::filesystem::path& file) {
    // Read straight into the byte order GL keeps textures in (R, G, B, A): the upload on the main thread is then a
    // plain copy, where ARGB8888 is swizzled texel by texel (Mesa's software GL: 4-6 ms for the menu's backdrop).
    std::string problem;
    SurfacePtr loaded = readPng(file, problem, SDL_PIXELFORMAT_ABGR8888);
    if (!loaded) {
        kLog.line("cannot load image ", file.string(), ": ", problem);
        return {};
    }
    DecodedImage image;
    scanAlpha(*loaded, image);
    image.surface = std::move(loaded);
    return image;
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
