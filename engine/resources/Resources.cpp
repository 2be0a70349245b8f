// Resource look-up confined to the resources folder.
#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/runtime/Engine.h"

namespace engine {
namespace {

// Turns extensionless resource paths into files under one root and reads texts, sprite sizes and
// clip lengths from them. A path is first checked to stay inside the root, then tried with each
// allowed extension; images and sounds are then read only as far as their headers. Sprite and clip
// results are kept in maps keyed by the path as the caller wrote it, while texts are read anew on
// each call. Failures are logged and come back as nullopt or an empty list.
std::optional<std::vector<std::byte>> readBytes(const std::filesystem::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::byte> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Joins the tried extensions for the log, as in ".json or .txt or .bytes".
std::string joined(std::initializer_list<std::string_view> extensions) {
    std::string text;
    for (auto extension : extensions) text += (text.empty() ? "" : " or ") + std::string(extension);
    return text;
}

// Holds the engine's Resources; a singleton needs a default constructor, the root comes from the engine.
struct EngineResources {
    std::unique_ptr<Resources> resources;
};

// Reaches exactly to the end of the height field: 8 bytes of signature, 4 each of chunk length and
// type, 4 each of width and height.
constexpr std::size_t kPngHeaderBytes = 24;
// The data chunk of our clips follows the format chunk closely; a generous prefix finds both.
constexpr std::size_t kWavHeaderBytes = 64 * 1024;

}  // namespace

Resources::Resources(std::filesystem::path root) : _root(std::move(root)) {}

// The holder starts out empty and is filled on first use, so later calls for the same engine share
// one instance and its remembered sizes.
Resources& Resources::of(Engine& engine) {
    auto& holder = engine.singleton<EngineResources>();
    if (!holder.resources) holder.resources = std::make_unique<Resources>(engine.resourcesDir());
    return *holder.resources;
}

// Works on the path's parts without touching the disk. A ".." part is refused wherever it stands,
// even in "a/../b", while a name such as "a..b" passes. An empty path is refused too, so the root
// folder itself cannot be named.
std::optional<std::filesystem::path> Resources::safeRelative(std::string_view path) const {
    const std::filesystem::path relative{path};
    bool escapes = relative.empty() || relative.has_root_name() || relative.has_root_directory();
    for (const auto& part : relative) escapes = escapes || part == "..";
    if (escapes) {
        _log.line("refused resource path outside the resources folder: \"", path, "\"");
        return std::nullopt;
    }
    return relative;
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions) const {
    const auto relative = safeRelative(path);
    if (!relative) return std::nullopt;
    // The order of the extensions is their priority: with ".json" listed before ".txt", a .json
    // file hides a .txt file of the same name.
    for (auto extension : extensions) {
        auto file = _root / relative->string();
        // Appended rather than set with replace_extension, which would turn "icon.v2" into
        // "icon.png" instead of "icon.v2.png".
        file += extension;
        std::error_code error;
        // The error_code overload does not throw; a file that cannot be examined counts as absent
        // and the next extension is tried.
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    _log.line("missing resource: ", (_root / *relative).string(), " (", joined(extensions), ")");
    return std::nullopt;
}

std::optional<std::string> Resources::text(std::string_view path) const {
    const auto file = locate(path, {".json", ".txt", ".bytes"});
    if (!file) return std::nullopt;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(*file, error);
    // A file of exactly kMaxTextBytes still passes. When the size cannot be read, the limit is not
    // applied and the text is gathered by the append at the end.
    if (!error && bytes > kMaxTextBytes) {
        _log.line("refused resource ", file->string(), ": ", bytes, " bytes, more than the ", kMaxTextBytes,
                  " a text resource may have");
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        _log.line("cannot read resource: ", file->string());
        return std::nullopt;
    }
    // One read of the size the file has; a file that changes meanwhile is read to its end as it then is.
    std::string content(error ? 0 : static_cast<size_t>(bytes), '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // Cuts the zero padding left when the file turned out shorter than its reported size; the
    // append then picks up whatever lies beyond that size.
    content.resize(static_cast<size_t>(in.gcount()));
    content.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return content;
}

// Extensions are compared exactly, so ".JSON" does not fall under a ".json" limit. A root that
// cannot be opened yields no files and therefore nullopt, the same answer as when all fit.
std::optional<std::string> Resources::findOversized(std::span<const SizeLimit> limits) const {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(_root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    // Directory iteration has no defined order; sorting makes the reported file the same on every
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const std::string extension = file.extension().string();
        for (const SizeLimit& limit : limits) {
            if (extension != limit.extension) continue;
            const auto bytes = std::filesystem::file_size(file, error);
            if (!error && bytes > limit.maxBytes)
                return file.string() + " is " + std::to_string(bytes) + " bytes; a " + extension +
                       " resource is expected to be at most " + std::to_string(limit.maxBytes);
        }
    }
    return std::nullopt;
}

// Only successes are remembered, so a missing or malformed image is looked up and logged again at
// each request. A remembered entry is not compared with the file again, so later changes on disk
// go unnoticed.
std::optional<SpriteInfo> Resources::sprite(std::string_view path) {
    if (auto known = _sprites.find(path); known != _sprites.end()) return known->second;
    const auto file = locate(path, {".png"});
    if (!file) return std::nullopt;
    const auto header = readBytes(*file, kPngHeaderBytes);
    const auto size = header ? pngPixelSize(*header) : std::nullopt;
    if (!size) {
        _log.line("not a PNG image: ", file->string());
        return std::nullopt;
    }
    return _sprites.emplace(std::string(path), SpriteInfo{*file, *size}).first->second;
}

std::optional<PixelSize> Resources::spriteSize(std::string_view path) {
    const auto info = sprite(path);
    if (!info) return std::nullopt;
    return info->size;
}

std::optional<AudioClip> Resources::clip(std::string_view path) {
    if (auto known = _clips.find(path); known != _clips.end()) return known->second;
    const auto file = locate(path, {".wav"});
    if (!file) return std::nullopt;
    // Only a prefix is read, so the real file size goes to the parser separately; otherwise the
    // length of a long clip would be cut to what the prefix holds.
    const auto header = readBytes(*file, kWavHeaderBytes);
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(*file, error);
    const auto length = header && !error ? wavLengthSeconds(*header, fileSize) : std::nullopt;
    if (!length) {
        _log.line("not a PCM WAV clip: ", file->string());
        return std::nullopt;
    }
    return _clips.emplace(std::string(path), AudioClip{std::string(path), *file, *length}).first->second;
}

std::vector<AudioClip> Resources::clipsIn(std::string_view folder) {
    std::vector<AudioClip> clips;
    const auto relative = safeRelative(folder);
    // The folder is checked before it is listed; each clip path built from it passes the same
    // check again inside clip().
    if (!relative) return clips;
    std::error_code error;
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty range, so the loop is skipped and the error is
    // reported after it.
    for (const auto& entry : std::filesystem::directory_iterator(_root / *relative, error))
        if (entry.is_regular_file() && entry.path().extension() == ".wav") names.push_back(entry.path().stem().string());
    if (error) {
        _log.line("missing resource folder: ", (_root / *relative).string());
        return clips;
    }
    std::sort(names.begin(), names.end());
    // Going through clip() fills the same map as single requests: "hit.wav" in "sounds" is stored
    // under "sounds/hit", with forward slashes on every platform. Files that do not parse are
    // logged there and left out here.
    for (const auto& name : names)
        if (auto found = clip((*relative / name).generic_string())) clips.push_back(std::move(*found));
    return clips;
}

}  // namespace engine
