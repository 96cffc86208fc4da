#pragma once

#include "base/BcMatrix4.h"
#include "base/BcObject.h"
#include "base/BcVector3.h"

class BcStream;

// The placement of a world object: position, euler rotation in radians and scale.
class GsTransform : public BcObject
{
    BC_DECLARE_CLASS(GsTransform, BcObject)

public:
    GsTransform();
    ~GsTransform() override = default;

    // Position, rotation and scale as nine 4-byte floats, in that order.
    virtual void write(BcStream& stream);
    virtual void read(BcStream& stream);

    // Rotation first (a single-axis rotation when only one angle is set, else the euler
    // rotation), then the scale along the world axes, then the translation.
    void toMatrix(BcMatrix4& out) const;

    BcVector3 position;
    BcVector3 rotation;
    BcVector3 scale;
};
