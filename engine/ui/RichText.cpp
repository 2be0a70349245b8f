// A forgiving tag reader: it never throws and shows whatever it cannot read.
#include "engine/ui/RichText.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace engine {
namespace {

// Turns markup into styled runs in one left-to-right scan. parse finds each '<', readTag decides
// whether a known tag starts there, and a stack of Style holds the formatting in force, with the
// base style at the bottom. Text between accepted tags goes through append with the style on top
// of the stack, while a rejected tag just stays in the span that is appended later.
struct Style {
    Color color;
    float size;
    bool fromColorTag;  // which kind of tag opened this style
};

struct Tag {
    enum class Kind { OpenColor, OpenSize, CloseColor, CloseSize } kind;
    size_t length = 0;  // characters from '<' to '>' inclusive
    Color color{};
    float size = 0;
};

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

// The whole text must be one number, so "12px" fails because parsing stops before the end.
// from_chars also reads "inf" and "nan", which the isfinite test turns away.
std::optional<float> positiveNumber(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

// Reads the tag starting at `markup[0] == '<'`, or nothing if it is not one we know.
std::optional<Tag> readTag(std::string_view markup) {
    const size_t close = markup.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    // For "<size=30>" close is 8, so body is "size=30" and the length is 9.
    const std::string_view body = markup.substr(1, close - 1);
    Tag tag;
    tag.length = close + 1;
    if (body == "/color") {
        tag.kind = Tag::Kind::CloseColor;
        return tag;
    }
    if (body == "/size") {
        tag.kind = Tag::Kind::CloseSize;
        return tag;
    }
    if (body.starts_with("color=")) {
        const auto color = Color::fromHex(unquoted(body.substr(6)));
        if (!color) return std::nullopt;
        tag.kind = Tag::Kind::OpenColor;
        tag.color = *color;
        return tag;
    }
    if (body.starts_with("size=")) {
        const auto size = positiveNumber(unquoted(body.substr(5)));
        if (!size) return std::nullopt;
        tag.kind = Tag::Kind::OpenSize;
        tag.size = *size;
        return tag;
    }
    return std::nullopt;
}

void append(std::vector<TextRun>& runs, std::string_view text, const Style& style) {
    // Tags that touch each other leave an empty span between them, which must not become a run.
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == style.color && runs.back().size == style.size)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), style.color, style.size});
}

}  // namespace

std::vector<TextRun> RichText::parse(std::string_view markup, Color baseColor, float baseSize) {
    std::vector<TextRun> runs;
    std::vector<Style> styles{{baseColor, baseSize, false}};
    // literalStart marks the first character not yet appended; at is where the search goes on.
    // Only an accepted tag moves literalStart.
    size_t literalStart = 0;
    size_t at = 0;
    while ((at = markup.find('<', at)) != std::string_view::npos) {
        const std::optional<Tag> tag = readTag(markup.substr(at));
        const bool closing = tag && (tag->kind == Tag::Kind::CloseColor || tag->kind == Tag::Kind::CloseSize);
        // Requiring more than one style keeps the base from being popped, so styles.back() is
        // valid throughout. In "<size=30>a</color>" the innermost style came from a size tag, so
        // "</color>" stays as text.
        const bool matchesInnermost =
            closing && styles.size() > 1 && styles.back().fromColorTag == (tag->kind == Tag::Kind::CloseColor);
        if (!tag || (closing && !matchesInnermost)) {
            ++at;  // a literal '<'; what follows may still be a tag
            continue;
        }
        append(runs, markup.substr(literalStart, at - literalStart), styles.back());
        // Starting from a copy lets a colour tag inside a size tag keep that size, and the other
        // way round.
        Style next = styles.back();
        switch (tag->kind) {
            case Tag::Kind::OpenColor:
                next.color = tag->color;
                // A tag alpha of 0.5 over a base alpha of 0.5 gives 0.25. Nested colours multiply
                // by the base only, not by each other.
                next.color.a *= baseColor.a;
                next.fromColorTag = true;
                styles.push_back(next);
                break;
            case Tag::Kind::OpenSize:
                next.size = tag->size;
                next.fromColorTag = false;
                styles.push_back(next);
                break;
            case Tag::Kind::CloseColor:
            case Tag::Kind::CloseSize:
                styles.pop_back();
                break;
        }
        at += tag->length;
        literalStart = at;
    }
    append(runs, markup.substr(literalStart), styles.back());
    return runs;
}

std::string RichText::plain(std::string_view markup) {
    std::string text;
    // The colour and size passed here don't matter, since only the text of the runs is kept.
    for (const TextRun& run : parse(markup, Color{}, 1)) text += run.text;
    return text;
}

}  // namespace engine
