#pragma once

#include "base/BcVector3.h"

// A 3 x 3 matrix of 32-bit floats, three BcVector3 rows; row vectors as for BcMatrix4.
//
// multiply() returns a reference into a process-wide ring of 16 matrices of its own (separate
// from BcMatrix4's): copy the result before 16 further products are taken. Main thread only.
class BcMatrix3
{
public:
    // Leaves the elements unset.
    BcMatrix3() = default;
    constexpr BcMatrix3(const BcVector3& row0, const BcVector3& row1, const BcVector3& row2)
        : m_rows{row0, row1, row2}
    {
    }

    // Nine floats, row by row.
    void set(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
             float m22);

    // Row 0 ... 2; the index is not checked.
    BcVector3& row(int index) { return m_rows[index]; }
    const BcVector3& row(int index) const { return m_rows[index]; }
    BcVector3& operator[](int index) { return m_rows[index]; }
    const BcVector3& operator[](int index) const { return m_rows[index]; }

    bool operator==(const BcMatrix3& other) const
    {
        return m_rows[0] == other.m_rows[0] && m_rows[1] == other.m_rows[1] &&
               m_rows[2] == other.m_rows[2];
    }

    // Ring result this x other.
    const BcMatrix3& multiply(const BcMatrix3& other) const;
    // this = this x other.
    BcMatrix3& multiplyAssign(const BcMatrix3& other);

private:
    BcVector3 m_rows[3];
};

static_assert(sizeof(BcMatrix3) == 36, "BcMatrix3 is nine floats");
