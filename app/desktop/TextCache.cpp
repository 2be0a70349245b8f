// Composing font runs into one texture per line.
#include "app/desktop/TextCache.h"

#include <algorithm>
#include <vector>

#include "app/desktop/BidiLine.h"
#include "app/desktop/DrawList.h"

namespace app {

// Keeps rendered lines of text, keyed by text, pixel size and boldness. A request either moves a
// known line to the front of the age list or, after dropping the oldest one when full, renders it
// from directional pieces split into font runs. The surface becomes a texture on the first request
// made with a renderer. The map and the list must change together, since each entry holds an
// iterator to its own key in the list.
TextCache::~TextCache() {
    for (auto& [key, entry] : _entries)
        if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
}

const TextTexture& TextCache::line(const std::string& text, int pixelSize, bool bold) {
    Key key{text, pixelSize, bold};
    if (auto found = _entries.find(key); found != _entries.end()) {
        // Splicing moves the list node without copying it, so the iterator stored in the entry
        // stays valid.
        _ages.splice(_ages.begin(), _ages, found->second.age);
        return uploaded(found->second);
    }
    // Dropping a line destroys its texture and ends the references handed out for it.
    if (_entries.size() >= _capacity) {
        auto oldest = _entries.find(_ages.back());
        if (oldest->second.texture.texture) SDL_DestroyTexture(oldest->second.texture.texture);
        _entries.erase(oldest);
        _ages.pop_back();
    }
    // The list node has to come first, because the entry stores an iterator to it; the key is
    // copied here and moved only into the map.
    _ages.push_front(key);
    SurfacePtr surface = render(text, pixelSize, bold);
    const TextTexture sizes{nullptr, 0, surface ? surface->w : 0, surface ? surface->h : 0};
    return uploaded(_entries.emplace(std::move(key), Entry{sizes, std::move(surface), _ages.begin()}).first->second);
}

const TextTexture& TextCache::uploaded(Entry& entry) {
    if (entry.unuploaded && _renderer) {
        entry.texture.texture = SDL_CreateTextureFromSurface(_renderer, entry.unuploaded.get());
        if (entry.texture.texture) SDL_SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
        entry.texture.serial = nextTextureSerial();
        // The surface is given up after one attempt, so a failed upload is not repeated; the sizes
        // stay.
        entry.unuploaded.reset();
    }
    return entry.texture;
}

SDL_Surface* TextCache::renderRun(const FontSet::Run& run, bool rightToLeft) {
    constexpr SDL_Color kWhite{255, 255, 255, 255};
    if (!rightToLeft) return TTF_RenderUTF8_Blended(run.font, run.text.c_str(), kWhite);
    // Fonts are shared between lines: shape this run right to left with Arabic joining, then put the defaults back.
    TTF_SetFontDirection(run.font, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(run.font, "Arab");
    SDL_Surface* surface = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), kWhite);
    TTF_SetFontDirection(run.font, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(run.font, "Zzzz");
    return surface;
}

SurfacePtr TextCache::render(const std::string& text, int pixelSize, bool bold) {
    struct Piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, descent = 0;
    for (const DirectionalPiece& piece : visualPieces(text)) {
        auto runs = _fonts.split(piece.text, pixelSize, bold);
        // Pieces are placed from the left, so a right-to-left piece starts with its last run: A,
        // B, C are laid out as C, B, A.
        if (piece.rightToLeft) std::reverse(runs.begin(), runs.end());
        for (const auto& run : runs) {
            SDL_Surface* surface = renderRun(run, piece.rightToLeft);
            if (!surface) continue;
            pieces.push_back({surface, TTF_FontAscent(run.font)});
            width += surface->w;
            ascent = std::max(ascent, TTF_FontAscent(run.font));
            descent = std::max(descent, surface->h - TTF_FontAscent(run.font));
        }
    }
    SurfacePtr lineSurface;
    if (width > 0 && ascent + descent > 0) {
        // Ascent and descent are maximised separately: runs with ascents 20 and 30 and heights 26
        // and 36 need 30 + 6 = 36 rows, and the first run starts at row 10.
        lineSurface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888));
        int x = 0;
        for (const auto& piece : pieces) {
            // Runs of different fonts share one baseline.
            SDL_Rect at{x, ascent - piece.ascent, piece.surface->w, piece.surface->h};
            // Copies colour and alpha unchanged; blending onto the transparent black line would
            // darken the soft edges of the glyphs.
            SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_NONE);
            if (lineSurface) SDL_BlitSurface(piece.surface, nullptr, lineSurface.get(), &at);
            x += piece.surface->w;
        }
    }
    for (auto& piece : pieces) SDL_FreeSurface(piece.surface);
    return lineSurface;
}

}  // namespace app
