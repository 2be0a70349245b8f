// Rendered lines of text as white textures, kept for reuse up to a fixed count (least recently used go first).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <tuple>

#include "app/desktop/FontSet.h"

namespace app {

struct TextTexture {
    SDL_Texture* texture = nullptr;  // null for an empty line
    int width = 0;
    int height = 0;
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontSet& fonts, std::size_t capacity = 512)
        : _renderer(renderer), _fonts(fonts), _capacity(capacity) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // White glyphs, so one texture serves every colour through colour modulation.
    const TextTexture& line(const std::string& text, int pixelSize, bool bold);
    std::size_t size() const { return _entries.size(); }

private:
    using Key = std::tuple<std::string, int, bool>;
    struct Entry {
        TextTexture texture;
        std::list<Key>::iterator age;
    };
    TextTexture render(const std::string& text, int pixelSize, bool bold);
    static SDL_Surface* renderRun(const FontSet::Run& run, bool rightToLeft);

    SDL_Renderer* _renderer;
    FontSet& _fonts;
    std::size_t _capacity;
    std::map<Key, Entry> _entries;
    std::list<Key> _ages;  // most recent first
};

}  // namespace app
