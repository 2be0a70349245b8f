// Small value types shared by the whole engine: 2D/3D vectors, colours and a 2D affine transform.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Plain values passed by copy: the vector operators work component by component, including Vec2
// times Vec2, which scales each axis and is not a dot product. Equality compares the floats
// exactly, with no tolerance. The vector and colour lerps go through the scalar one, and Affine2
// carries 2D points through nested transforms, its default members forming the identity.
struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec2 xy() const { return {x, y}; }
};

inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// t is not clamped, so values outside 0 to 1 extrapolate: lerp(0, 10, 1.5) gives 15.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    friend bool operator==(Color, Color) = default;
    // "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
    static std::optional<Color> fromHex(std::string_view hex);
};

inline Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Maps a point p to (a*p.x + c*p.y + tx, b*p.x + d*p.y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 compose(Vec2 translation, float rotationDegrees, Vec2 scale);
    // A point goes through local first and then through this, so the outer transform is the one to
    // call it on.
    Affine2 then(const Affine2& local) const;  // this ∘ local
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 inverse() const;
    // These are the lengths of the transformed x and y axes, so mirroring is lost: scale (-2, 3)
    // gives (2, 3).
    Vec2 scaleFactors() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

}  // namespace engine
