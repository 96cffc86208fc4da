/*
 * Multiplies 3 x 3 row-vector matrices and hands the results out of matrix3Ring. multiplyAssign
 * goes through multiply, so it uses up a ring slot as well, although its result is copied at once.
 */
#include "base/BcMatrix3.h"

#include <cstdint>

namespace
{
constexpr BcMatrix3 kIdentity3({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});

// The BcMatrix3 result ring; see BcMatrix4 for the reason it exists.
struct Matrix3Ring
{
    BcMatrix3 slots[16] = {kIdentity3, kIdentity3, kIdentity3, kIdentity3, kIdentity3, kIdentity3,
                           kIdentity3, kIdentity3, kIdentity3, kIdentity3, kIdentity3, kIdentity3,
                           kIdentity3, kIdentity3, kIdentity3, kIdentity3};
    uint32_t counter = 0;
};

Matrix3Ring matrix3Ring;

BcVector3 rowTimes(const BcVector3& r, const BcMatrix3& m)
{
    return {r.x * m[0].x + r.y * m[1].x + r.z * m[2].x, r.x * m[0].y + r.y * m[1].y + r.z * m[2].y,
            r.x * m[0].z + r.y * m[1].z + r.z * m[2].z};
}
} // namespace

void BcMatrix3::set(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                    float m21, float m22)
{
    m_rows[0] = {m00, m01, m02};
    m_rows[1] = {m10, m11, m12};
    m_rows[2] = {m20, m21, m22};
}

const BcMatrix3& BcMatrix3::multiply(const BcMatrix3& other) const
{
    // Built in full before a slot is written, since this or other may be a reference to that very
    // slot, taken sixteen products ago.
    const BcMatrix3 product(rowTimes(m_rows[0], other), rowTimes(m_rows[1], other),
                            rowTimes(m_rows[2], other));
    // The mask turns the running count into an index of 0 ... 15: a count of 17 gives slot 1.
    BcMatrix3& slot = matrix3Ring.slots[matrix3Ring.counter++ & 15u];
    slot = product;
    return slot;
}

BcMatrix3& BcMatrix3::multiplyAssign(const BcMatrix3& other)
{
    return *this = multiply(other);
}
