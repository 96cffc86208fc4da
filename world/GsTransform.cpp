/*
 * Streams a placement and builds its matrix from rotation, scale and translation.
 */
#include "world/GsTransform.h"

#include "base/BcStream.h"

GsTransform::GsTransform() : position(0, 0, 0), rotation(0, 0, 0), scale(1, 1, 1) {}

void GsTransform::write(BcStream& stream)
{
    serialiseVector3(stream, position);
    serialiseVector3(stream, rotation);
    serialiseVector3(stream, scale);
}

void GsTransform::read(BcStream& stream)
{
    // Reading makes the same calls as writing, so the field order cannot differ; the direction is
    // left to the stream helper.
    write(stream);
}

void GsTransform::toMatrix(BcMatrix4& out) const
{
    out.setIdentity();
    const bool x = rotation.x != 0.0f;
    const bool y = rotation.y != 0.0f;
    const bool z = rotation.z != 0.0f;
    if (x && !y && !z)
        out.setRotationX(rotation.x);
    else if (y && !x && !z)
        out.setRotationY(rotation.y);
    else if (z && !x && !y)
        out.setRotationZ(rotation.z);
    else
        out.setEulerRotation(rotation);
    if (!scale.isOne())
    {
        // Each column takes one factor: with scale (2, 3, 4) the row (0, 1, 0) becomes (0, 3, 0).
        for (int i = 0; i < 3; ++i)
        {
            out.row(i).x *= scale.x;
            out.row(i).y *= scale.y;
            out.row(i).z *= scale.z;
        }
    }
    out.setTranslation(position);
}
