#pragma once

#include "base/BcVector3.h"
#include "base/BcVector4.h"

// A 4 x 4 matrix of 32-bit floats, stored row by row.
//
// Row vectors: a point p becomes p x M (p'j = p.x.m0j + p.y.m1j + p.z.m2j + m3j). Rows 0, 1
// and 2 are the x, y and z axes, row 3 the translation; an affine matrix has column 3 equal to
// (0, 0, 0, 1). A x B applies A first, then B. Angles are radians.
//
// multiply() and inverse() return a reference into a process-wide ring of 16 matrices: a
// result stays valid until 16 further ring results have been taken, so callers copy it at
// once. The ring is unsynchronised: main thread only.
class BcMatrix4
{
public:
    // Leaves the elements unset.
    BcMatrix4() = default;
    constexpr BcMatrix4(const BcVector4& row0, const BcVector4& row1, const BcVector4& row2,
                        const BcVector4& row3)
        : m_rows{row0, row1, row2, row3}
    {
    }
    // A rotation of `angleZ` about z with the given translation.
    BcMatrix4(float angleZ, const BcVector3& translation);

    // The shared identity and zero matrices.
    static const BcMatrix4& identity();
    static const BcMatrix4& zero();

    // Exact equality of all sixteen elements (a NaN element compares unequal).
    bool operator==(const BcMatrix4& other) const;

    // Sixteen floats, row by row.
    void set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
             float m20, float m21, float m22, float m23, float m30, float m31, float m32,
             float m33);
    BcMatrix4& setIdentity();

    BcVector3 getXAxis() const { return {m_rows[0].x, m_rows[0].y, m_rows[0].z}; }
    BcVector3 getYAxis() const { return {m_rows[1].x, m_rows[1].y, m_rows[1].z}; }
    BcVector3 getZAxis() const { return {m_rows[2].x, m_rows[2].y, m_rows[2].z}; }
    // Row 0, 1 or 2 = (v, 0).
    void setXAxis(const BcVector3& v) { m_rows[0] = {v.x, v.y, v.z, 0.0f}; }
    void setYAxis(const BcVector3& v) { m_rows[1] = {v.x, v.y, v.z, 0.0f}; }
    void setZAxis(const BcVector3& v) { m_rows[2] = {v.x, v.y, v.z, 0.0f}; }
    // Row 3 = (v, 1).
    void setTranslation(const BcVector3& v) { m_rows[3] = {v.x, v.y, v.z, 1.0f}; }
    // The xyz of row 3.
    void translation(BcVector3& out) const { out = {m_rows[3].x, m_rows[3].y, m_rows[3].z}; }

    // Row 0 ... 3; the index is not checked.
    BcVector4& row(int index) { return m_rows[index]; }
    const BcVector4& row(int index) const { return m_rows[index]; }
    BcVector4& operator[](int index) { return m_rows[index]; }
    const BcVector4& operator[](int index) const { return m_rows[index]; }

    // Ring result this x other.
    const BcMatrix4& multiply(const BcMatrix4& other) const;
    // this = this x other.
    BcMatrix4& multiplyAssign(const BcMatrix4& other);
    // Ring result: the inverse of an affine matrix (3 x 3 part by cofactors, no test for a
    // zero determinant); the identity when the matrix is not affine within 0.001.
    const BcMatrix4& inverse() const;

    // The whole matrix: a rotation of `angle` about `axis` (normalised here). With row vectors
    // it turns points by -angle about the axis under the right-hand rule.
    void setAxisRotation(const BcVector3& axis, float angle);
    void setRotationX(float angle);
    void setRotationY(float angle);
    void setRotationZ(float angle);
    BcMatrix4& makeRotationZ(float angle);
    // Rx(x) x Ry(y) x Rz(z); row 3 becomes (0, 0, 0, 1).
    void setEulerRotation(const BcVector3& angles);
    // Ry(y) x Rx(x) x Rz(z); row 3 becomes (0, 0, 0, 1).
    void setEulerRotationAlt(const BcVector3& angles);
    // setEulerRotation, then row 3 = (translation, 1).
    void setEulerTranslation(const BcVector3& angles, const BcVector3& translation);
    // The angles of setEulerRotation back from the 3 x 3 part. When m00 and m01 are both
    // exactly 0 the answer is y = 1.5707964 and z = 0, whatever the sign of m02.
    void eulerAngles(BcVector3& out) const;
    // As eulerAngles, but y is taken from atan2(m20, m22) and lies in 0 ... 6.2831855.
    void eulerAnglesPositive(BcVector3& out) const;

    // Turns rows 0 ... 2 so that the z axis points along `direction` with no roll; row 3 kept.
    void setDirection(const BcVector3& direction);
    // setDirection(point - translation).
    void lookAt(const BcVector3& point);
    // The mirror matrix of the plane a.x + b.y + c.z + d = 0 (unit normal expected).
    void setReflection(float a, float b, float c, float d);
    // Diagonal (x, y, z, w), every other element 0.
    void setScale(const BcVector4& scale);

private:
    BcVector4 m_rows[4];
};

static_assert(sizeof(BcMatrix4) == 64, "BcMatrix4 is sixteen floats");
