/*
 * Builds, multiplies, inverts and takes apart 4 x 4 row-vector transforms. The rotation builders
 * overwrite the whole matrix, so a translation has to be set after them; setDirection saves and
 * restores it for itself and for lookAt. multiply, multiplyAssign and inverse share matrixRing and
 * its one counter, so a call to one of them brings nearer the reuse of results from the others.
 */
#include "base/BcMatrix4.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr BcMatrix4 kIdentity({1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f},
                              {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
constexpr BcMatrix4 kZero({0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
                          {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f});

// Sixteen result slots reused in turn, so that products and inverses chain in expressions
// without allocating. Every slot holds the identity until first used.
struct MatrixRing
{
    BcMatrix4 slots[16] = {kIdentity, kIdentity, kIdentity, kIdentity, kIdentity, kIdentity,
                           kIdentity, kIdentity, kIdentity, kIdentity, kIdentity, kIdentity,
                           kIdentity, kIdentity, kIdentity, kIdentity};
    uint32_t counter = 0;
};

MatrixRing matrixRing;

BcMatrix4& nextRingSlot()
{
    // Sixteen is a power of two, so the slot order stays unbroken even when the 32-bit counter
    // wraps.
    return matrixRing.slots[matrixRing.counter++ & 15u];
}

bool isAffine(const BcMatrix4& m)
{
    // Written as a negated test, so a NaN in column 3 counts as affine: every comparison with it
    // is false.
    return !(std::fabs(m[3].w - 1.0f) > 0.001f || std::fabs(m[0].w) > 0.001f ||
             std::fabs(m[1].w) > 0.001f || std::fabs(m[2].w) > 0.001f);
}
} // namespace

BcMatrix4::BcMatrix4(float angleZ, const BcVector3& translation)
{
    // The rotation goes first, because it resets row 3 and would wipe out the translation.
    setRotationZ(angleZ);
    setTranslation(translation);
}

const BcMatrix4& BcMatrix4::identity()
{
    return kIdentity;
}

const BcMatrix4& BcMatrix4::zero()
{
    return kZero;
}

bool BcMatrix4::operator==(const BcMatrix4& other) const
{
    return m_rows[0] == other.m_rows[0] && m_rows[1] == other.m_rows[1] &&
           m_rows[2] == other.m_rows[2] && m_rows[3] == other.m_rows[3];
}

void BcMatrix4::set(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                    float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                    float m32, float m33)
{
    m_rows[0] = {m00, m01, m02, m03};
    m_rows[1] = {m10, m11, m12, m13};
    m_rows[2] = {m20, m21, m22, m23};
    m_rows[3] = {m30, m31, m32, m33};
}

BcMatrix4& BcMatrix4::setIdentity()
{
    return *this = kIdentity;
}

const BcMatrix4& BcMatrix4::multiply(const BcMatrix4& other) const
{
    // Computed before the slot is written: `other` or this may be the slot itself.
    const BcMatrix4 product(m_rows[0].transform(other), m_rows[1].transform(other),
                            m_rows[2].transform(other), m_rows[3].transform(other));
    BcMatrix4& slot = nextRingSlot();
    slot = product;
    return slot;
}

BcMatrix4& BcMatrix4::multiplyAssign(const BcMatrix4& other)
{
    return *this = multiply(other);
}

const BcMatrix4& BcMatrix4::inverse() const
{
    // Copied first, because the next slot may be this very matrix, and it is overwritten below.
    const BcMatrix4 source = *this;
    BcMatrix4& slot = nextRingSlot();
    if (!isAffine(source))
        return slot = kIdentity;

    const float m00 = source[0].x, m01 = source[0].y, m02 = source[0].z;
    const float m10 = source[1].x, m11 = source[1].y, m12 = source[1].z;
    const float m20 = source[2].x, m21 = source[2].y, m22 = source[2].z;
    const float det = m00 * (m11 * m22 - m21 * m12) - m01 * (m10 * m22 - m12 * m20) +
                      m02 * (m10 * m21 - m11 * m20);

    // The rows of the inverse 3 x 3 part are the transposed cofactors over det. A uniform scale of
    // 2 has det 8, so r0.x is 4 / 8 = 0.5.
    const BcVector3 r0((m11 * m22 - m12 * m21) / det, (m02 * m21 - m01 * m22) / det,
                       (m01 * m12 - m02 * m11) / det);
    const BcVector3 r1((m12 * m20 - m10 * m22) / det, (m00 * m22 - m02 * m20) / det,
                       (m02 * m10 - m00 * m12) / det);
    const BcVector3 r2((m10 * m21 - m11 * m20) / det, (m01 * m20 - m00 * m21) / det,
                       (m00 * m11 - m01 * m10) / det);
    const BcVector3 t(source[3].x, source[3].y, source[3].z);
    slot.setXAxis(r0);
    slot.setYAxis(r1);
    slot.setZAxis(r2);
    // The new translation is -t taken through the inverse 3 x 3 part. With scale 2 and t.x = 6 it
    // is -3: x = 1 maps to 8, and back to 8 x 0.5 - 3 = 1.
    slot.setTranslation({-(t.x * r0.x + t.y * r1.x + t.z * r2.x),
                         -(t.x * r0.y + t.y * r1.y + t.z * r2.y),
                         -(t.x * r0.z + t.y * r1.z + t.z * r2.z)});
    return slot;
}

void BcMatrix4::setAxisRotation(const BcVector3& axis, float angle)
{
    // The formula below is a rotation only for a unit axis. A quarter turn about z gives rows (0,
    // -1, 0) and (1, 0, 0), so the point (1, 0, 0) goes to (0, -1, 0).
    const BcVector3 n = axis.normalised();
    const float x = n.x, y = n.y, z = n.z;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    m_rows[0] = {c + x * x * t, x * y * t - z * s, x * z * t + y * s, 0.0f};
    m_rows[1] = {x * y * t + z * s, c + y * y * t, y * z * t - x * s, 0.0f};
    m_rows[2] = {x * z * t - y * s, y * z * t + x * s, c + z * z * t, 0.0f};
    m_rows[3] = {0.0f, 0.0f, 0.0f, 1.0f};
}

void BcMatrix4::setRotationX(float angle)
{
    setAxisRotation({1.0f, 0.0f, 0.0f}, angle);
}

void BcMatrix4::setRotationY(float angle)
{
    setAxisRotation({0.0f, 1.0f, 0.0f}, angle);
}

void BcMatrix4::setRotationZ(float angle)
{
    setAxisRotation({0.0f, 0.0f, 1.0f}, angle);
}

BcMatrix4& BcMatrix4::makeRotationZ(float angle)
{
    setRotationZ(angle);
    return *this;
}

void BcMatrix4::setEulerRotation(const BcVector3& angles)
{
    const float sx = std::sin(angles.x), cx = std::cos(angles.x);
    const float sy = std::sin(angles.y), cy = std::cos(angles.y);
    const float sz = std::sin(angles.z), cz = std::cos(angles.z);
    m_rows[0] = {cy * cz, -cy * sz, sy, 0.0f};
    m_rows[1] = {sx * sy * cz + cx * sz, cx * cz - sx * sy * sz, -sx * cy, 0.0f};
    m_rows[2] = {sx * sz - cx * sy * cz, cx * sy * sz + sx * cz, cx * cy, 0.0f};
    m_rows[3] = {0.0f, 0.0f, 0.0f, 1.0f};
}

void BcMatrix4::setEulerRotationAlt(const BcVector3& angles)
{
    const float sx = std::sin(angles.x), cx = std::cos(angles.x);
    const float sy = std::sin(angles.y), cy = std::cos(angles.y);
    const float sz = std::sin(angles.z), cz = std::cos(angles.z);
    // Points turn about y first, then x, then z. Here m02 is cos x sin y rather than sin y, so
    // eulerAngles does not in general give these angles back.
    m_rows[0] = {cy * cz + sx * sy * sz, sx * sy * cz - cy * sz, cx * sy, 0.0f};
    m_rows[1] = {cx * sz, cx * cz, -sx, 0.0f};
    m_rows[2] = {sx * cy * sz - sy * cz, sy * sz + sx * cy * cz, cx * cy, 0.0f};
    m_rows[3] = {0.0f, 0.0f, 0.0f, 1.0f};
}

void BcMatrix4::setEulerTranslation(const BcVector3& angles, const BcVector3& translation)
{
    setEulerRotation(angles);
    setTranslation(translation);
}

void BcMatrix4::eulerAngles(BcVector3& out) const
{
    const BcVector4& r0 = m_rows[0];
    if (r0.x == 0.0f && r0.y == 0.0f)
    {
        out = {std::atan2(-m_rows[1].x, -m_rows[2].x), 1.5707964f, 0.0f};
        return;
    }
    // In setEulerRotation m02 is sin y, m12 / m22 is -tan x and m01 / m00 is -tan z, hence the
    // minus signs. asin needs m02 within -1 ... 1 and keeps y within a quarter turn of 0, so a
    // larger y comes back as another triple for the same rotation.
    out = {-std::atan2(m_rows[1].z, m_rows[2].z), std::asin(r0.z), -std::atan2(r0.y, r0.x)};
}

void BcMatrix4::eulerAnglesPositive(BcVector3& out) const
{
    const BcVector4& r0 = m_rows[0];
    if (r0.x == 0.0f && r0.y == 0.0f)
    {
        out = {std::atan2(-m_rows[1].x, -m_rows[2].x), 1.5707964f, 0.0f};
        return;
    }
    // With x and z both 0, m20 is -sin y and m22 is cos y, so theta is -y. A y of -0.5 is returned
    // as about 5.783, and a theta of exactly 0 as 6.2831855.
    const float theta = std::atan2(m_rows[2].x, m_rows[2].z);
    out = {-std::atan2(m_rows[1].z, m_rows[2].z), theta < 0.0f ? -theta : 6.2831855f - theta,
           -std::atan2(r0.y, r0.x)};
}

void BcMatrix4::setDirection(const BcVector3& direction)
{
    const BcVector3 d = direction.normalised();
    BcVector3 kept;
    translation(kept);
    // With z = 0, row 2 of the Euler matrix is (-cos x sin y, sin x, cos x cos y), which these
    // angles make equal to d. The call also resets row 3, hence the saved translation.
    setEulerRotation({std::asin(d.y), -std::atan2(d.x, d.z), 0.0f});
    setTranslation(kept);
}

void BcMatrix4::lookAt(const BcVector3& point)
{
    BcVector3 position;
    translation(position);
    setDirection(point - position);
}

void BcMatrix4::setReflection(float a, float b, float c, float d)
{
    // A point p moves to p - 2 (n.p + d) n. For the plane z = 5, given as (0, 0, 1, -5), row 2 is
    // (0, 0, -1) and row 3 is (0, 0, 10), so z = 3 goes to 7.
    m_rows[0] = {1.0f - 2.0f * a * a, -2.0f * a * b, -2.0f * a * c, 0.0f};
    m_rows[1] = {-2.0f * a * b, 1.0f - 2.0f * b * b, -2.0f * b * c, 0.0f};
    m_rows[2] = {-2.0f * a * c, -2.0f * b * c, 1.0f - 2.0f * c * c, 0.0f};
    m_rows[3] = {-2.0f * a * d, -2.0f * b * d, -2.0f * c * d, 1.0f};
}

void BcMatrix4::setScale(const BcVector4& scale)
{
    m_rows[0] = {scale.x, 0.0f, 0.0f, 0.0f};
    m_rows[1] = {0.0f, scale.y, 0.0f, 0.0f};
    m_rows[2] = {0.0f, 0.0f, scale.z, 0.0f};
    m_rows[3] = {0.0f, 0.0f, 0.0f, scale.w};
}
