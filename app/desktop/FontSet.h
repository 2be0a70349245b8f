// The fonts text is drawn with, and the split of a line into runs that one font covers each.
#pragma once

#include <SDL_ttf.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"

namespace app {

struct FontFace {
    std::string regular;
    std::string bold;  // empty: the regular face drawn with the bold style
};

class FontSet {
public:
    struct Run {
        TTF_Font* font;
        std::string text;
    };

    // Faces in order of preference; a glyph comes from the first face that has it.
    explicit FontSet(std::vector<FontFace> faces = debianFaces());
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Latin, Cyrillic and Arabic (DejaVu), Chinese, Japanese and Korean (Noto CJK), Thai (TLWG Loma): the installed ones.
    static std::vector<FontFace> debianFaces();

    bool empty() const { return _faces.empty(); }
    // Consecutive code points stay in the current run while its font has them, so spaces and digits
    // inside Japanese text do not split it.
    std::vector<Run> split(std::string_view text, int pixelSize, bool bold);

private:
    TTF_Font* font(std::size_t face, int pixelSize, bool bold);

    std::vector<FontFace> _faces;
    std::map<std::tuple<std::size_t, int, bool>, TTF_Font*> _open;
    engine::Logger _log{"FontSet"};
};

}  // namespace app
