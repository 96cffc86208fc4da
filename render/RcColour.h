#pragma once

#include <cstdint>

// A colour of four floats, red, green, blue and alpha, nominally 0 to 1. The device takes it
// packed as 0xAARRGGBB (toArgb).
class RcColour
{
public:
    RcColour() = default;
    RcColour(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha)
    {
    }

    void set(float red, float green, float blue, float alpha)
    {
        setRed(red);
        setGreen(green);
        setBlue(blue);
        setAlpha(alpha);
    }
    void setRed(float value) { r = value; }
    void setGreen(float value) { g = value; }
    void setBlue(float value) { b = value; }
    void setAlpha(float value) { a = value; }
    float red() const { return r; }
    float green() const { return g; }
    float blue() const { return b; }
    float alpha() const { return a; }
    // Component 0 (red) to 3 (alpha); the index is not checked.
    float& element(int index) { return (&r)[index]; }
    float element(int index) const { return (&r)[index]; }
    void assign(const RcColour& other) { *this = other; }
    bool operator==(const RcColour& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }

    // 0xAARRGGBB: each component times 255, rounded to the nearest (halves to even), then
    // held to 0..255.
    uint32_t toArgb() const;

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};
