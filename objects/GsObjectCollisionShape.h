#pragma once

#include "world/GsCollidable.h"

#include <cstdint>
#include <memory>

class BcStream;
class BcString;
class Brush;
class GsCollisionVolume;
class GsMeshCollisionShape;

// A collision brush of a zone: a triangle mesh read from the zone's geometry. The zone keeps
// it under its id; a Brush that attaches it gives it a collision volume in the broad phase.
class GsObjectCollisionShape : public GsCollidable
{
    BC_DECLARE_CLASS(GsObjectCollisionShape, GsCollidable)

public:
    // Collision-type flags of the level's brushes.
    enum : uint32_t
    {
        kExport = 0x1,
        kDynamicLight = 0x2,
        kImpactMark = 0x4,
        kPlayerCharacters = 0x8,
        kNonPlayerCharacters = 0x10,
        kCamera = 0x20,
        kBullet = 0x40,
        kCoronaRay = 0x80,
        kZoneTrace = 0x100,
        kGenericObject = 0x200
    };

    GsObjectCollisionShape();
    // Leaves its Brush's list and the broad phase first.
    ~GsObjectCollisionShape() override;

    // Reads one 'c' body (a collision mesh); false when it is damaged.
    bool read(BcStream& stream, const BcString& levelFolder);
    // The volume flags the broad phase matches, derived bit by bit from collision-type flags.
    static uint32_t volumeFlags(uint32_t collisionFlags);
    // Gives the shape a volume at the owner's world matrix and joins the owner's list.
    void attachToObject(uint32_t collisionFlags, Brush* owner);
    // Volume flags from the shape's flags (true) or 0 (false), re-entering the broad phase.
    void setCollision(bool on);
    // Moves the volume to the owner's placement.
    void updatePlacement();
    // Drops the volume and forgets the owner.
    void detach();

    Brush* owner() const { return m_owner; }
    uint32_t flags() const { return m_flags; }
    GsCollisionVolume* volume() const { return m_volume.get(); }
    GsMeshCollisionShape* meshShape() const { return m_mesh.get(); }

private:
    Brush* m_owner = nullptr;
    std::unique_ptr<GsCollisionVolume> m_volume;
    uint32_t m_flags = 0;
    std::unique_ptr<GsMeshCollisionShape> m_mesh;
};
