// Opening fonts per size and choosing one per glyph run.
#include "app/desktop/FontSet.h"

#include <filesystem>

#include "engine/core/Utf8.h"

namespace app {
namespace {

// Sizes change with the window; past this many open fonts the least recent ones are not worth keeping.
constexpr std::size_t kMaxOpenFonts = 48;

}  // namespace

std::vector<FontFace> FontSet::debianFaces() {
    const std::vector<FontFace> candidates{
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
        {"/usr/share/fonts/truetype/tlwg/Loma.ttf", "/usr/share/fonts/truetype/tlwg/Loma-Bold.ttf"},
    };
    std::vector<FontFace> found;
    for (auto face : candidates) {
        std::error_code error;
        if (!std::filesystem::exists(face.regular, error)) continue;
        if (!std::filesystem::exists(face.bold, error)) face.bold.clear();
        found.push_back(std::move(face));
    }
    return found;
}

FontSet::FontSet(std::vector<FontFace> faces) : _faces(std::move(faces)) {
    if (_faces.empty()) _log.line("no fonts found: texts will not be drawn (install fonts-dejavu-core fonts-noto-cjk fonts-thai-tlwg)");
}

FontSet::~FontSet() {
    for (auto& [key, font] : _open)
        if (font) TTF_CloseFont(font);
}

TTF_Font* FontSet::font(std::size_t face, int pixelSize, bool bold) {
    const auto key = std::make_tuple(face, pixelSize, bold);
    if (auto open = _open.find(key); open != _open.end()) return open->second;
    const bool ownBold = bold && !_faces[face].bold.empty();
    const std::string& file = ownBold ? _faces[face].bold : _faces[face].regular;
    TTF_Font* opened = TTF_OpenFontIndex(file.c_str(), pixelSize, 0);
    if (!opened)
        _log.line("cannot open font ", file, ": ", TTF_GetError());
    else if (bold && !ownBold)
        TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
    _open[key] = opened;
    return opened;
}

std::vector<FontSet::Run> FontSet::split(std::string_view text, int pixelSize, bool bold) {
    std::vector<Run> runs;
    if (_faces.empty()) return runs;
    // Closed only here, so the fonts of the runs handed out stay open while the caller draws them.
    if (_open.size() >= kMaxOpenFonts) {
        for (auto& [unused, open] : _open)
            if (open) TTF_CloseFont(open);
        _open.clear();
    }
    std::size_t current = _faces.size();
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t code = engine::nextCodePoint(text, at);
        auto provides = [&](std::size_t face) {
            TTF_Font* candidate = font(face, pixelSize, bold);
            return candidate && TTF_GlyphIsProvided32(candidate, static_cast<Uint32>(code));
        };
        if (current == _faces.size() || !provides(current)) {
            std::size_t chosen = 0;
            while (chosen < _faces.size() && !provides(chosen)) ++chosen;
            // Nothing has the glyph: keep the run going so it shows as one missing-glyph box.
            if (chosen == _faces.size()) chosen = current == _faces.size() ? 0 : current;
            if (chosen != current || runs.empty()) {
                current = chosen;
                runs.push_back({font(current, pixelSize, bold), {}});
            }
        }
        runs.back().text.append(text.substr(start, at - start));
    }
    std::erase_if(runs, [](const Run& run) { return run.font == nullptr; });
    return runs;
}

}  // namespace app
