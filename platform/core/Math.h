/*
 * Plain value types for positions, colours and rectangles, with the arithmetic that goes with
 * them. Equality is the defaulted kind, member by member and without a tolerance, so two results
 * that differ by a rounding error count as different.
 */
#pragma once
// Small value types shared by the engine layer: vectors, colours, rectangles.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
};

/// A colour with components 0..1, as the game's scene values are written.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB and an opacity.
    static constexpr Color hex(std::uint32_t rgb, float a = 1) {
        // Each channel is shifted down and masked to one byte: 0xFF8000 gives 255, 128 and 0, so
        // 1, about 0.502 and 0. Bits above the low 24 are ignored.
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f, a};
    }
    std::uint8_t r8() const { return to8(r); }
    std::uint8_t g8() const { return to8(g); }
    std::uint8_t b8() const { return to8(b); }
    std::uint8_t a8() const { return to8(a); }

private:
    // Clamps before scaling, because a result outside 0..255 would not fit the byte: 1.2 gives 255
    // and -0.5 gives 0. lround takes halves away from zero, so 0.5 becomes 127.5 and then 128.
    static std::uint8_t to8(float v) {
        return static_cast<std::uint8_t>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f));
    }
};

/// An axis-aligned rectangle: x, y of the top-left corner, width and height.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // The left and top edges are inside, the right and bottom ones are not, so a point on the
    // border of two adjoining rectangles belongs to one of them. Zero width or height contains
    // nothing.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

inline constexpr float kDegToRad = 3.14159265358979f / 180.0f;

inline float clamp01(float v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

}  // namespace engine
