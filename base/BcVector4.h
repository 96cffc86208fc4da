#pragma once

class BcMatrix4;
class BcStream;

// A four-float record: matrix rows, plane records and effect parameters.
// Row-vector convention: transform() computes v x M.
class BcVector4
{
public:
    // Leaves the components unset.
    BcVector4() = default;
    constexpr BcVector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }

    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }
    float getW() const { return w; }

    // Exact equality of all four components.
    bool operator==(const BcVector4& other) const
    {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }

    // v x M with all four components: x' = x.m00 + y.m10 + z.m20 + w.m30, and so on.
    BcVector4 transform(const BcMatrix4& matrix) const;

    float x;
    float y;
    float z;
    float w;
};

static_assert(sizeof(BcVector4) == 16, "BcVector4 is four floats");

// Transfers x, y, z, w as 4-byte floats in the stream's direction; returns the stream.
BcStream& serialiseVector4(BcStream& stream, BcVector4& vector);

// out = a + t.(b - a), component by component; returns out.
BcVector4& lerpVector4(BcVector4& out, float t, const BcVector4& a, const BcVector4& b);
