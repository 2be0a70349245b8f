// Rendered lines of text as white textures, kept for reuse up to a fixed count (least recently used go first).
// Before a renderer is attached lines are rendered into surfaces only, which become textures once one is.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <tuple>

#include "app/desktop/FontSet.h"
#include "app/desktop/SurfacePtr.h"

namespace app {

struct TextTexture {
    SDL_Texture* texture = nullptr;  // null for an empty line
    std::uint64_t serial = 0;        // see DrawnQuad::serial
    int width = 0;
    int height = 0;
};

class TextCache {
public:
    // `renderer` may be null until `attach`.
    TextCache(SDL_Renderer* renderer, FontSet& fonts, std::size_t capacity = 512)
        : _renderer(renderer), _fonts(fonts), _capacity(capacity) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    void attach(SDL_Renderer* renderer) { _renderer = renderer; }
    // White glyphs, so one texture serves every colour through colour modulation; sizes are right even while the
    // texture waits for a renderer.
    const TextTexture& line(const std::string& text, int pixelSize, bool bold);
    std::size_t size() const { return _entries.size(); }

private:
    using Key = std::tuple<std::string, int, bool>;
    struct Entry {
        TextTexture texture;
        SurfacePtr unuploaded;  // the line until there is a renderer to make its texture
        std::list<Key>::iterator age;
    };
    SurfacePtr render(const std::string& text, int pixelSize, bool bold);
    const TextTexture& uploaded(Entry& entry);
    static SDL_Surface* renderRun(const FontSet::Run& run, bool rightToLeft);

    SDL_Renderer* _renderer;
    FontSet& _fonts;
    std::size_t _capacity;
    std::map<Key, Entry> _entries;
    std::list<Key> _ages;  // most recent first
};

}  // namespace app
