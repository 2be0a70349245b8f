// Colour parsing and affine composition.
#include "engine/core/Math.h"

#include <numbers>

namespace engine {
namespace {

// Reads the digits as base 16 in upper or lower case, so "fF" gives 15 * 16 + 15 = 255, and any
// other character fails the whole parse. fromHex hands it exactly two characters at a time.
std::optional<int> hexByte(std::string_view two) {
    int value = 0;
    for (char ch : two) {
        value *= 16;
        if (ch >= '0' && ch <= '9') value += ch - '0';
        else if (ch >= 'a' && ch <= 'f') value += ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') value += ch - 'A' + 10;
        else return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Color> Color::fromHex(std::string_view hex) {
    if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
    // Alpha keeps its 1 when the text has only three pairs: "#FF8000" gives 1, 128/255, 0 and 1.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        auto value = hexByte(hex.substr(1 + i * 2, 2));
        if (!value) return std::nullopt;
        channels[i] = static_cast<float>(*value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// A point is scaled first, then rotated, then translated.
Affine2 Affine2::compose(Vec2 translation, float rotationDegrees, Vec2 scale) {
    const float radians = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    // Most objects never turn: cos and sin of ±0 are exactly 1 and ±0, so skipping them changes no bit.
    const bool turned = radians != 0;
    const float cosine = turned ? std::cos(radians) : 1.0f;
    const float sine = turned ? std::sin(radians) : radians;
    return {cosine * scale.x, sine * scale.x, -sine * scale.y, cosine * scale.y, translation.x, translation.y};
}

Affine2 Affine2::then(const Affine2& l) const {
    return {a * l.a + c * l.b, b * l.a + d * l.b, a * l.c + c * l.d,
            b * l.c + d * l.d, a * l.tx + c * l.ty + tx, b * l.tx + d * l.ty + ty};
}

Affine2 Affine2::inverse() const {
    const float det = a * d - b * c;
    // A zero determinant has no inverse, so the identity comes back and the caller gets no other
    // signal.
    if (det == 0) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is the translation taken through the inverted 2x2 part and negated: scale 2 with
    // tx 10 gives scale 0.5 with tx -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace engine
