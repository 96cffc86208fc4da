#pragma once

#include "base/BcBox.h"
#include "base/BcMatrix4.h"
#include "base/BcSphere.h"
#include "world/GsCollidable.h"
#include "world/GsProximityMember.h"

#include <cstdint>
#include <list>
#include <memory>

class BcStream;
class BcString;
class Brush;
class GsCollisionVolume;
class GsDecal;
class GsDecalProjector;
class GsLight;
class GsMeshCollisionShape;
class GsTimedDecal;

// A collision brush of a zone: a triangle mesh read from the zone's geometry. The zone keeps
// it under its id; a Brush that attaches it gives it a collision volume in the broad phase.
// While drawn it takes the dynamic lights near it onto its triangles and draws its impact
// marks. It is a lit member of the proximity set while its zone is shown.
class GsObjectCollisionShape : public GsCollidable, public GsProximityMember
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
    // Lights a draw takes at most, and the proximity type bit they carry.
    static constexpr int32_t kMaxLights = 16;
    static constexpr uint32_t kLightTypeBit = 2;

    using DecalList = std::list<std::unique_ptr<GsTimedDecal>>;

    GsObjectCollisionShape();
    // Leaves the proximity set, its Brush's list and the broad phase first; frees the decals.
    ~GsObjectCollisionShape() override;
    GsObjectCollisionShape(const GsObjectCollisionShape&) = delete;
    GsObjectCollisionShape& operator=(const GsObjectCollisionShape&) = delete;

    // Reads one 'c' body (a collision mesh); false when it is damaged.
    bool read(BcStream& stream, const BcString& levelFolder);
    // The volume flags the broad phase matches, derived bit by bit from collision-type flags.
    static uint32_t volumeFlags(uint32_t collisionFlags);
    // Gives the shape a volume at the owner's world matrix and joins the owner's list.
    void attachToObject(uint32_t collisionFlags, Brush* owner);
    // Volume flags from the shape's flags, re-entering the broad phase; nothing without a
    // volume.
    void enableCollision() { setCollision(true); }
    // Volume flags 0: the volume matches no query.
    void disableCollision() { setCollision(false); }
    void setCollision(bool on);
    // Volume transform and box to `placement`, re-sorted in the broad phase.
    void placeVolume(const BcMatrix4& placement);
    // Once per draw of the owner at its world matrix: the proximity sphere, the nearby
    // dynamic lights onto the triangles, then the impact marks (expired ones are freed).
    void updateForDraw(const BcMatrix4& placement);
    // Projects the projector's square along `direction` onto the triangles facing it, in the
    // owner's local space (drawn with the owner's world matrix). Nothing without "ImpactMark".
    void buildDecal(const GsDecalProjector& projector, GsDecal& decal, const BcVector3& direction,
                    float alphaScale, float rotation);
    // A new timed decal at the front of the list (the impact marks add theirs there).
    GsTimedDecal& addDecal();
    DecalList& decalList() { return m_decals; }
    // Drops the volume and forgets the owner.
    void detach();

    // Proximity set membership (a brush's zone shown or hidden); only "DynamicLight" shapes
    // join.
    void joinProximitySet();
    void leaveProximitySet();
    bool inProximitySet() const { return m_inProximitySet; }

    // The mesh's box at the owner's current transform.
    void worldBox(BcBox& out) const;
    // The proximity box: the world box as last refreshed.
    const BcBox& box() const override { return m_box; }
    BcSphere boundingSphere() const override { return m_sphere; }

    Brush* owner() const { return m_owner; }
    uint32_t flags() const { return m_flags; }
    GsCollisionVolume* volume() const { return m_volume.get(); }
    GsMeshCollisionShape* meshShape() const { return m_mesh.get(); }

private:
    BcMatrix4 ownerMatrix() const;
    // Re-enters the proximity set when the world box moved.
    void refreshProximityBox(const BcBox& worldBox);
    void applyNearbyLights(const BcMatrix4& placement);
    void applyLight(GsLight& light, const BcMatrix4& placement);
    void updateDecals();

    Brush* m_owner = nullptr;
    std::unique_ptr<GsCollisionVolume> m_volume;
    uint32_t m_flags = 0;
    DecalList m_decals;
    BcSphere m_sphere;
    std::unique_ptr<GsMeshCollisionShape> m_mesh;
    bool m_inProximitySet = false;
};
