#pragma once

class BcMatrix4;
class BcStream;

// A 3-D point or direction of 32-bit floats.
// Conventions of all maths types: row vectors (p' = p x M), the translation in row 3 of a
// BcMatrix4, angles in radians.
class BcVector3
{
public:
    // Leaves the components unset.
    BcVector3() = default;
    constexpr BcVector3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue)
    {
    }

    // The shared zero vector.
    static const BcVector3& zero();

    void set(float xValue, float yValue, float zValue)
    {
        x = xValue;
        y = yValue;
        z = zValue;
    }
    void set(const BcVector3& other) { *this = other; }
    void assign(const BcVector3& other) { *this = other; }
    BcVector3& copyFrom(const BcVector3& other) { return *this = other; }

    void setX(float value) { x = value; }
    void setY(float value) { y = value; }
    void setZ(float value) { z = value; }
    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }

    BcVector3 operator+(const BcVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    BcVector3 operator-(const BcVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    BcVector3& operator+=(const BcVector3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    BcVector3& operator-=(const BcVector3& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    BcVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    BcVector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Multiplies by 1 / s; s = 0 gives non-finite components.
    BcVector3& divideAssign(float s) { return *this *= 1.0f / s; }
    BcVector3 negated() const { return {-x, -y, -z}; }

    float dot(const BcVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    BcVector3 cross(const BcVector3& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float length() const;

    // Unit vector; (0, 0, 0) when the squared length is below 1e-6.
    BcVector3 normalised() const;
    // Normalises in place and returns the result.
    BcVector3 normalise();

    // Point times matrix, translation row included.
    BcVector3 transformed(const BcMatrix4& matrix) const;
    BcVector3& transform(const BcMatrix4& matrix);
    // In place: v x (the 3 x 3 part), no translation.
    BcVector3& rotateBy(const BcMatrix4& matrix);
    // In place: v x (the transposed 3 x 3 part), the inverse rotation of an orthonormal matrix.
    BcVector3& rotateByTransposed(const BcMatrix4& matrix);

    // Exact comparisons.
    bool operator==(const BcVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const BcVector3& o) const { return !(*this == o); }
    // True when any of the three floats at `values` differs exactly.
    bool operator!=(const float* values) const;
    // True when x, y and z are all exactly 1 (a scale that can be skipped).
    bool isOne() const { return x == 1.0f && y == 1.0f && z == 1.0f; }

    // A unit vector perpendicular to this one (exactly so when this one is unit length).
    BcVector3 perpendicular() const;
    // first = perpendicular(), second = first x this.
    void perpendicularBasis(BcVector3& first, BcVector3& second) const;

    // Sets this vector to the Catmull-Rom curve through `points` at t in 0 ... 1; the curve
    // runs from points[1] to points[count - 2]. Fewer than four points leave it unchanged.
    void setCatmullRom(float t, int count, const BcVector3* points);

    float x;
    float y;
    float z;
};

static_assert(sizeof(BcVector3) == 12, "BcVector3 is three floats");

// Transfers x, y, z as 4-byte floats in the stream's direction; returns the stream.
BcStream& serialiseVector3(BcStream& stream, BcVector3& vector);
