// Both searches bisect the size factor: a caption is laid out in a dozen measurements.
#include "engine/ui/TextFit.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

constexpr int kSearchSteps = 8;
constexpr float kSlack = 0.5f;  // world units of rounding a measurement may be off by

// Chinese, Japanese and Korean characters: a line may break before and after each.
bool isIdeographic(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF);
}

// Thai leading vowels, written before the consonant they follow in speech.
bool isThaiLeadingVowel(char32_t code) { return code >= 0x0E40 && code <= 0x0E44; }

// A line may break before a Thai consonant or leading vowel, so marks stay on their letter and a leading vowel
// on the consonant after it.
bool startsThaiCluster(char32_t code, char32_t previous) {
    if (isThaiLeadingVowel(previous)) return false;
    return (code >= 0x0E01 && code <= 0x0E2E) || isThaiLeadingVowel(code);
}

// Pieces a line may break after: a word with its trailing spaces, or one character or cluster of a script
// written without spaces.
std::vector<std::string> breakUnits(const std::string& text) {
    std::vector<std::string> units;
    std::string current;
    bool afterSpace = false, afterIdeograph = false;
    char32_t previous = 0;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = at;
        const char32_t code = nextCodePoint(text, at);
        const bool space = code == ' ', ideograph = isIdeographic(code);
        const bool breakBefore = (afterSpace && !space) || afterIdeograph || ideograph || startsThaiCluster(code, previous);
        if (breakBefore && !current.empty()) units.push_back(std::exchange(current, {}));
        current.append(text, start, at - start);
        afterSpace = space;
        afterIdeograph = ideograph;
        previous = code;
    }
    if (!current.empty()) units.push_back(std::move(current));
    return units;
}

TextStyle styleFor(const TextRun& run, const TextFitRequest& request) {
    TextStyle style;
    style.size = run.size * request.scale;
    style.bold = request.bold;
    style.align = TextStyle::Align::Left;
    return style;
}

std::vector<std::vector<TextRun>> scaled(const std::vector<std::vector<TextRun>>& lines, float factor) {
    auto result = lines;
    for (auto& line : result)
        for (TextRun& run : line) run.size *= factor;
    return result;
}

std::string trimmedEnd(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Greedy wrap of already scaled lines to `width`.
std::vector<std::vector<TextRun>> wrap(const std::vector<std::vector<TextRun>>& lines, const TextFitRequest& request,
                                       Renderer& renderer) {
    std::vector<std::vector<TextRun>> result;
    for (const auto& line : lines) {
        result.emplace_back();
        float used = 0;
        for (const TextRun& run : line) {
            for (const std::string& unit : breakUnits(run.text)) {
                const TextStyle style = styleFor(run, request);
                const float width = renderer.measureText(trimmedEnd(unit), style);
                if (used > 0 && used + width > request.box.x + kSlack) {
                    if (!result.back().empty()) result.back().back().text = trimmedEnd(result.back().back().text);
                    result.emplace_back();
                    used = 0;
                }
                auto& current = result.back();
                if (!current.empty() && current.back().size == run.size && current.back().color == run.color)
                    current.back().text += unit;
                else
                    current.push_back({unit, run.color, run.size});
                used += renderer.measureText(unit, style);
            }
        }
        if (!result.back().empty()) result.back().back().text = trimmedEnd(result.back().back().text);
    }
    return result;
}

TextLayout measured(std::vector<std::vector<TextRun>> lines, const TextFitRequest& request, float factor,
                    Renderer& renderer) {
    TextLayout layout;
    layout.factor = factor;
    for (const auto& line : lines) {
        float width = 0, largest = request.baseSize * factor;
        for (const TextRun& run : line) {
            width += renderer.measureText(run.text, styleFor(run, request));
            largest = std::max(largest, run.size);
        }
        layout.width = std::max(layout.width, width);
        layout.heights.push_back(largest * request.scale * TextFit::kLineSpacing);
        layout.height += layout.heights.back();
    }
    layout.lines = std::move(lines);
    layout.fits = layout.width <= request.box.x + kSlack && layout.height <= request.box.y + kSlack;
    return layout;
}

}  // namespace

TextLayout TextFit::measure(const std::vector<std::vector<TextRun>>& lines, const TextFitRequest& request, float factor,
                            Renderer& renderer) {
    return measured(scaled(lines, factor), request, factor, renderer);
}

TextLayout TextFit::fit(const std::vector<std::vector<TextRun>>& lines, const TextFitRequest& request, Renderer& renderer) {
    TextLayout whole = measure(lines, request, 1, renderer);
    if (!request.shrink || whole.fits) return whole;
    const float lowest = std::clamp(request.minFactor, 0.05f, 1.0f);

    // The largest factor for which `layoutAt` fits, or nothing when even the lowest does not.
    auto search = [&](auto layoutAt) -> std::optional<TextLayout> {
        TextLayout best = layoutAt(lowest);
        if (!best.fits) return std::nullopt;
        float lo = lowest, hi = 1;
        for (int step = 0; step < kSearchSteps; ++step) {
            const float mid = (lo + hi) / 2;
            TextLayout trial = layoutAt(mid);
            if (trial.fits) {
                lo = mid;
                best = std::move(trial);
            } else {
                hi = mid;
            }
        }
        return best;
    };
    if (auto unwrapped = search([&](float factor) { return measure(lines, request, factor, renderer); }))
        return *unwrapped;
    auto wrappedAt = [&](float factor) {
        return measured(wrap(scaled(lines, factor), request, renderer), request, factor, renderer);
    };
    if (auto wrapped = search(wrappedAt)) return *wrapped;
    return wrappedAt(lowest);
}

}  // namespace engine
