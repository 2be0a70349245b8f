// Reads the few facts we need from PNG and WAV headers without decoding the files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

struct PixelSize {
    int width = 0;
    int height = 0;
    friend bool operator==(PixelSize, PixelSize) = default;
};

// Width and height from the IHDR chunk; nullopt when the bytes are not a PNG.
std::optional<PixelSize> pngPixelSize(std::span<const std::byte> header);

// Play length in seconds of PCM data from the start of a WAV file of `fileSize` bytes; nullopt when the
// bytes hold no format and data chunk.
std::optional<double> wavLengthSeconds(std::span<const std::byte> header, std::uintmax_t fileSize);

}  // namespace engine
