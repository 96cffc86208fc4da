#pragma once

#include "base/BcVector3.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

// A named object kept at a fixed offset from where it is: from its path point while on a
// path (a live point on another object carries it along), else from its own place.
class Offset : public GsWorldObject
{
    BC_DECLARE_CLASS(Offset, GsWorldObject)

public:
    explicit Offset(const BcString& name);
    ~Offset() override = default;

    // The offset becomes `position` minus the target's position (zero without a target),
    // and the object takes its place once.
    void attachTo(const BcVector3& position, GsWorldObject* target);
    // The transform takes the path point (or its own place) plus the offset. Off a path the
    // offset is added once, not again at every update.
    void postUpdate() override;

    const BcVector3& offset() const { return m_offset; }

private:
    BcVector3 m_offset{0.0f, 0.0f, 0.0f};
    // The part of the offset the transform's position already holds.
    BcVector3 m_applied{0.0f, 0.0f, 0.0f};
    GsTransform m_ownTransform;
};
