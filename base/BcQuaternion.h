#pragma once

class BcMatrix4;
class BcVector3;

// A rotation quaternion of 32-bit floats: vector part x, y, z first, scalar w last.
// Matrices follow BcMatrix4's conventions (row vectors, mij = row i, column j).
class BcQuaternion
{
public:
    // The shared default (0, 0, 1, 0). It is not the identity rotation (0, 0, 0, 1); code that
    // wants the identity says so.
    BcQuaternion();
    constexpr BcQuaternion(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }

    // Exact equality of all four components.
    bool operator==(const BcQuaternion& other) const
    {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }

    // Sets this from the 3 x 3 part of a rotation matrix (m33 is used too and should be 1).
    void fromMatrix(const BcMatrix4& matrix);
    // Writes the 3 x 3 part of `matrix`; its row 3 and column 3 are left as they were.
    void toMatrix(BcMatrix4& matrix) const;
    // 2.acos(w), w clamped to -1 ... 1 first.
    float angle() const;
    // The unit axis and the angle; axis (0, 0, 1) and angle 0 when the vector part is shorter
    // than 0.00001.
    void toAxisAngle(BcVector3& axis, float& angleOut) const;
    // Spherical interpolation from q1 (t = 0) to q2 (t = 1) along the shorter arc; the result
    // is not renormalised. `result` may be q1 or q2.
    static void slerp(BcQuaternion& result, float t, const BcQuaternion& q1,
                      const BcQuaternion& q2);

    float x;
    float y;
    float z;
    float w;
};

static_assert(sizeof(BcQuaternion) == 16, "BcQuaternion is four floats");
