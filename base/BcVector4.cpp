/*
 * Multiplies four-float rows by a matrix, streams them and blends them, with w treated like the
 * other components and never divided by.
 */
#include "base/BcVector4.h"

#include "base/BcMatrix4.h"
#include "base/BcStream.h"

BcVector4 BcVector4::transform(const BcMatrix4& m) const
{
    const BcVector4& r0 = m[0];
    const BcVector4& r1 = m[1];
    const BcVector4& r2 = m[2];
    const BcVector4& r3 = m[3];
    return {x * r0.x + y * r1.x + z * r2.x + w * r3.x, x * r0.y + y * r1.y + z * r2.y + w * r3.y,
            x * r0.z + y * r1.z + z * r2.z + w * r3.z, x * r0.w + y * r1.w + z * r2.w + w * r3.w};
}

BcStream& serialiseVector4(BcStream& stream, BcVector4& vector)
{
    stream.serialise(&vector.x, 4);
    stream.serialise(&vector.y, 4);
    stream.serialise(&vector.z, 4);
    stream.serialise(&vector.w, 4);
    return stream;
}

// t is not clamped: from 2 to 6, t = 1.5 gives 8. `out` may be `a` or `b`, since each component
// depends only on its own.
BcVector4& lerpVector4(BcVector4& out, float t, const BcVector4& a, const BcVector4& b)
{
    out.x = a.x + t * (b.x - a.x);
    out.y = a.y + t * (b.y - a.y);
    out.z = a.z + t * (b.z - a.z);
    out.w = a.w + t * (b.w - a.w);
    return out;
}
