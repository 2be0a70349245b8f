// Composing font runs into one texture per line.
#include "app/desktop/TextCache.h"

#include <algorithm>
#include <vector>

namespace app {

TextCache::~TextCache() {
    for (auto& [key, entry] : _entries)
        if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
}

const TextTexture& TextCache::line(const std::string& text, int pixelSize, bool bold) {
    Key key{text, pixelSize, bold};
    if (auto found = _entries.find(key); found != _entries.end()) {
        _ages.splice(_ages.begin(), _ages, found->second.age);
        return found->second.texture;
    }
    if (_entries.size() >= _capacity) {
        auto oldest = _entries.find(_ages.back());
        if (oldest->second.texture.texture) SDL_DestroyTexture(oldest->second.texture.texture);
        _entries.erase(oldest);
        _ages.pop_back();
    }
    _ages.push_front(key);
    return _entries.emplace(std::move(key), Entry{render(text, pixelSize, bold), _ages.begin()}).first->second.texture;
}

TextTexture TextCache::render(const std::string& text, int pixelSize, bool bold) {
    struct Piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, descent = 0;
    for (const auto& run : _fonts.split(text, pixelSize, bold)) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) continue;
        pieces.push_back({surface, TTF_FontAscent(run.font)});
        width += surface->w;
        ascent = std::max(ascent, TTF_FontAscent(run.font));
        descent = std::max(descent, surface->h - TTF_FontAscent(run.font));
    }
    TextTexture result;
    if (width > 0 && ascent + descent > 0) {
        SDL_Surface* lineSurface = SDL_CreateRGBSurfaceWithFormat(0, width, ascent + descent, 32, SDL_PIXELFORMAT_ARGB8888);
        int x = 0;
        for (const auto& piece : pieces) {
            // Runs of different fonts share one baseline.
            SDL_Rect at{x, ascent - piece.ascent, piece.surface->w, piece.surface->h};
            SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_NONE);
            if (lineSurface) SDL_BlitSurface(piece.surface, nullptr, lineSurface, &at);
            x += piece.surface->w;
        }
        if (lineSurface) {
            result = {SDL_CreateTextureFromSurface(_renderer, lineSurface), lineSurface->w, lineSurface->h};
            if (result.texture) SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(lineSurface);
        }
    }
    for (auto& piece : pieces) SDL_FreeSurface(piece.surface);
    return result;
}

}  // namespace app
