#pragma once

class BcStream;

// A 2-D vector of 32-bit floats: screen positions, sizes and texture coordinates.
class BcVector2
{
public:
    // Leaves x and y unset.
    BcVector2() = default;
    constexpr BcVector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    void set(float xValue, float yValue)
    {
        x = xValue;
        y = yValue;
    }
    void setX(float value) { x = value; }
    void setY(float value) { y = value; }
    float getX() const { return x; }
    float getY() const { return y; }

    BcVector2 operator+(const BcVector2& other) const { return {x + other.x, y + other.y}; }

    float x;
    float y;
};

static_assert(sizeof(BcVector2) == 8, "BcVector2 is two floats");

// Transfers x, then y, as 4-byte floats in the stream's direction; returns the stream.
BcStream& serialiseVector2(BcStream& stream, float& x, float& y);
