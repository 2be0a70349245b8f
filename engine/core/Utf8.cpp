// UTF-8 decoding.
#include "engine/core/Utf8.h"

namespace engine {

// Takes the sequence length from the lead byte, then folds in six bits per continuation byte. The
// first byte is read unchecked, so `at` must lie inside the text.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0 || at + static_cast<std::size_t>(extra) > text.size()) return kReplacement;
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        // `at` still stands just past the lead byte, so the next call resumes there.
        if ((next & 0xC0) != 0x80) return kReplacement;
        code = (code << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(extra);
    return code;
}

}  // namespace engine
