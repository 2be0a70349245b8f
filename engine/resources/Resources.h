// Loads resources by path without extension from the resources folder: texts, sprite sizes and sound clips.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/FileHeaders.h"

namespace engine {

class Engine;

struct SpriteInfo {
    std::filesystem::path file;
    PixelSize size;
};

class Resources {
public:
    explicit Resources(std::filesystem::path root);

    // The engine's resources, rooted at its resources folder.
    static Resources& of(Engine& engine);

    const std::filesystem::path& root() const { return _root; }

    // The file for `path` with the first extension that exists; nullopt (and a log line) when the path
    // leaves the resources folder or no such file exists.
    std::optional<std::filesystem::path> locate(std::string_view path, std::initializer_list<std::string_view> extensions) const;

    // ".json", ".txt" or ".bytes"; a file above kMaxTextBytes is refused with a log line.
    std::optional<std::string> text(std::string_view path) const;
    static constexpr std::uintmax_t kMaxTextBytes = 16u << 20;

    // The most a file with this extension (".json") may weigh.
    struct SizeLimit {
        std::string_view extension;
        std::uintmax_t maxBytes;
    };
    // A description of the first file under the root that is larger than its extension's limit (files with other
    // extensions are not checked); nullopt when all fit.
    std::optional<std::string> findOversized(std::span<const SizeLimit> limits) const;
    // ".png"; sizes are read from the header once and remembered.
    std::optional<SpriteInfo> sprite(std::string_view path);
    std::optional<PixelSize> spriteSize(std::string_view path);
    // ".wav"; lengths are read from the header once and remembered.
    std::optional<AudioClip> clip(std::string_view path);
    // Every clip directly in `folder`, sorted by name.
    std::vector<AudioClip> clipsIn(std::string_view folder);

private:
    std::optional<std::filesystem::path> safeRelative(std::string_view path) const;

    std::filesystem::path _root;
    std::map<std::string, SpriteInfo, std::less<>> _sprites;
    std::map<std::string, AudioClip, std::less<>> _clips;
    Logger _log{"Resources"};
};

}  // namespace engine
