// PNG and WAV header parsing.
#include "engine/resources/FileHeaders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

// Takes an image's pixel size or a sound's length straight from raw header bytes. The integer
// readers build values byte by byte, so the result does not depend on the machine's byte order.
// They do no bounds checks of their own; both parsers test the size before they read. Bytes that
// do not fit the format give nullopt, not an exception.
std::uint32_t bigEndian32(std::span<const std::byte> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | std::to_integer<std::uint32_t>(bytes[at + i]);
    return value;
}

// Starts at the last byte, the most significant: 44 AC 00 00 in hex gives 0xAC44, which is 44100.
std::uint32_t littleEndian(std::span<const std::byte> bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = (value << 8) | std::to_integer<std::uint32_t>(bytes[at + i]);
    return value;
}

bool hasTag(std::span<const std::byte> bytes, std::size_t at, std::string_view tag) {
    return bytes.size() >= at + tag.size() && std::memcmp(bytes.data() + at, tag.data(), tag.size()) == 0;
}

}  // namespace

std::optional<PixelSize> pngPixelSize(std::span<const std::byte> header) {
    constexpr std::string_view signature{"\x89PNG\r\n\x1a\n", 8};
    // Signature, then the IHDR chunk: length, type, width, height.
    if (header.size() < 24 || !hasTag(header, 0, signature) || !hasTag(header, 12, "IHDR")) return std::nullopt;
    const std::uint32_t width = bigEndian32(header, 16);
    const std::uint32_t height = bigEndian32(header, 20);
    // Larger values would turn negative in the int fields of PixelSize.
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return std::nullopt;
    return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<double> wavLengthSeconds(std::span<const std::byte> file, std::uintmax_t fileSize) {
    if (file.size() < 12 || !hasTag(file, 0, "RIFF") || !hasTag(file, 8, "WAVE")) return std::nullopt;
    std::uint32_t byteRate = 0;
    // Optional, so that an empty data chunk (length 0) stays distinct from a missing one.
    std::optional<std::uint32_t> dataSize;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::uint32_t size = littleEndian(file, at + 4, 4);
        const std::size_t body = at + 8;
        if (hasTag(file, at, "fmt ") && size >= 16 && body + 16 <= file.size()) {
            byteRate = littleEndian(file, body + 8, 4);
        } else if (hasTag(file, at, "data")) {
            // A truncated file plays only what it holds.
            dataSize = static_cast<std::uint32_t>(std::min<std::uintmax_t>(size, fileSize > body ? fileSize - body : 0));
            break;
        }
        // A chunk of 5 bytes at 12 has its body at 20, so the next one starts at 26.
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    if (byteRate == 0 || !dataSize) return std::nullopt;
    // At 88200 bytes per second, 176400 bytes of data last 2 seconds.
    return static_cast<double>(*dataSize) / byteRate;
}

}  // namespace engine
