/*
 * Ties a triangle mesh to a Brush and to two spatial structures: the broad phase, through a
 * volume, and the proximity set, sorted by m_box. The mesh must be read first, as the volume is
 * built around it when a Brush attaches the shape. Each draw refreshes the box before the search
 * for nearby lights, then updates the decals. Lights and projected marks are brought into the
 * mesh's local space, not the mesh into theirs.
 */
#include "objects/GsObjectCollisionShape.h"

#include "base/BcLog.h"
#include "base/BcPlane.h"
#include "objects/Brush.h"
#include "scene/GsDecal.h"
#include "scene/GsDecalPolygon.h"
#include "scene/GsDecalProjector.h"
#include "scene/GsLight.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsTimedDecal.h"
#include "world/GsCollisionVolume.h"
#include "world/GsProximitySet.h"
#include "world/GsTransform.h"

#include <cmath>
#include <vector>

namespace
{
// A triangle takes a decal only when it faces the projection at least this much.
constexpr float kMinimumFacing = 0.05f;
} // namespace

GsObjectCollisionShape::GsObjectCollisionShape() : GsProximityMember(nullptr, kLit)
{
    setOwner(this);
}

// Members are destroyed in reverse order of declaration, which would free m_mesh before m_volume,
// although the volume was given a raw pointer to the mesh. detach() drops the volume first.
GsObjectCollisionShape::~GsObjectCollisionShape()
{
    leaveProximitySet();
    detach();
}

bool GsObjectCollisionShape::read(BcStream& stream, const BcString&)
{
    m_mesh = std::make_unique<GsMeshCollisionShape>();
    if (!m_mesh->read(stream))
    {
        logError("Collision brush: the mesh is damaged\n");
        return false;
    }
    return true;
}

// Bits without an entry, such as kDynamicLight, drop out. 0x28 (player characters and camera)
// gives 0x2 | 0x8 = 0xA.
uint32_t GsObjectCollisionShape::volumeFlags(uint32_t collisionFlags)
{
    static constexpr uint32_t kMap[][2] = {
        {kPlayerCharacters, 0x2}, {kNonPlayerCharacters, 0x4}, {kCamera, 0x8},
        {kBullet, 0x10},          {kCoronaRay, 0x20},          {kGenericObject, 0x80},
        {kZoneTrace, 0x100},
    };
    uint32_t flags = 0;
    for (const auto& [from, to] : kMap)
        if (collisionFlags & from)
            flags |= to;
    return flags;
}

BcMatrix4 GsObjectCollisionShape::ownerMatrix() const
{
    BcMatrix4 matrix;
    matrix.setIdentity();
    if (m_owner && m_owner->transform())
        m_owner->transform()->toMatrix(matrix);
    return matrix;
}

void GsObjectCollisionShape::worldBox(BcBox& out) const
{
    if (m_mesh)
        m_mesh->worldBox(ownerMatrix(), out);
    else
        out = BcBox({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
}

void GsObjectCollisionShape::attachToObject(uint32_t collisionFlags, Brush* owner)
{
    if (m_owner && m_owner != owner)
        detach();
    m_flags = collisionFlags;
    // Taken before m_owner changes, so attaching again to the same Brush does not add the shape to
    // its list twice.
    const bool joined = m_owner == owner;
    m_owner = owner;
    if (m_mesh && !m_volume)
    {
        const BcMatrix4 matrix = ownerMatrix();
        BcBox box;
        m_mesh->worldBox(matrix, box);
        const uint32_t flags = volumeFlags(collisionFlags);
        m_volume = std::make_unique<GsCollisionVolume>(m_mesh.get(), this, flags, flags, matrix,
                                                       box);
        m_box = box;
    }
    if (owner && !joined)
        owner->addCollisionShape(this);
}

void GsObjectCollisionShape::setCollision(bool on)
{
    if (!m_volume)
        return;
    const uint32_t flags = on ? volumeFlags(m_flags) : 0u;
    if (m_volume->categoryBits() == flags)
        return;
    // The broad phase keeps the masks beside the end points: leave and join again.
    const BcMatrix4 matrix = m_volume->transform();
    // Matrix and box are copied out before the reset destroys the volume they come from.
    const BcBox box = m_volume->worldBox();
    m_volume.reset();
    m_volume = std::make_unique<GsCollisionVolume>(m_mesh.get(), this, flags, flags, matrix, box);
}

void GsObjectCollisionShape::placeVolume(const BcMatrix4& placement)
{
    if (m_volume && m_mesh)
        m_volume->setPlacement(placement);
}

void GsObjectCollisionShape::detach()
{
    m_volume.reset();
    if (Brush* owner = m_owner)
    {
        // Cleared before the call, so a detach() coming back from the Brush finds no owner and
        // ends.
        m_owner = nullptr;
        owner->forgetCollisionShape(this);
    }
}

void GsObjectCollisionShape::joinProximitySet()
{
    if (m_inProximitySet || !(m_flags & kDynamicLight))
        return;
    // The box may be out of date by now, and the set sorts by it.
    worldBox(m_box);
    GsProximitySet::instance()->add(this);
    m_inProximitySet = true;
}

void GsObjectCollisionShape::leaveProximitySet()
{
    if (!m_inProximitySet)
        return;
    m_inProximitySet = false;
    if (GsProximitySet::hasInstance())
        GsProximitySet::instance()->remove(this);
}

void GsObjectCollisionShape::refreshProximityBox(const BcBox& box)
{
    if (box.minimum() == m_box.minimum() && box.maximum() == m_box.maximum())
        return;
    if (!m_inProximitySet)
    {
        m_box = box;
        return;
    }
    // The set sorts by the box: leave and enter again.
    GsProximitySet* set = GsProximitySet::instance();
    set->remove(this);
    m_box = box;
    set->add(this);
}

void GsObjectCollisionShape::updateForDraw(const BcMatrix4& placement)
{
    BcBox box;
    if (m_mesh)
        m_mesh->worldBox(placement, box);
    else
        box = BcBox({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    placement.translation(m_sphere.center());
    // Half the box's diagonal: sides of 2, 4 and 4 give a radius of 3.
    m_sphere.setRadius((box.center() - box.minimum()).length());
    refreshProximityBox(box);
    applyNearbyLights(placement);
    updateDecals();
}

void GsObjectCollisionShape::applyNearbyLights(const BcMatrix4& placement)
{
    if (!m_inProximitySet || !GsProximitySet::hasInstance())
        return;
    std::vector<void*> found;
    GsProximitySet::instance()->findNearest(this, kLightTypeBit, kMaxLights, found);
    // The set returns untyped pointers: each member found by kLightTypeBit must be a GsLight for
    // this cast to hold.
    for (void* owner : found)
        applyLight(*static_cast<GsLight*>(owner), placement);
}

void GsObjectCollisionShape::applyLight(GsLight& light, const BcMatrix4& placement)
{
    if (!light.shader() || light.colour.alpha() == 0.0f || !(m_flags & kDynamicLight) || !m_mesh)
        return;
    light.updateTransform(placement);
    // A copy is moved into the mesh's space. With a placement 10 along x, a box from 12 to 14
    // becomes 2 to 4.
    BcBox local = light.box();
    local.transform(placement.inverse());
    m_mesh->lightTrianglesInBox(local, light);
    light.noOp();
}

void GsObjectCollisionShape::updateDecals()
{
    for (auto it = m_decals.begin(); it != m_decals.end();)
    {
        (*it)->update();
        // A decal that expires in this very update is freed here, which ends the reference
        // addDecal() gave out.
        if ((*it)->isActive())
            ++it;
        else
            it = m_decals.erase(it);
    }
}

GsTimedDecal& GsObjectCollisionShape::addDecal()
{
    m_decals.push_front(std::make_unique<GsTimedDecal>());
    return *m_decals.front();
}

void GsObjectCollisionShape::buildDecal(const GsDecalProjector& projector, GsDecal& decal,
                                        const BcVector3& direction, float alphaScale,
                                        float rotation)
{
    if (!(m_flags & kImpactMark) || !m_mesh)
        return;
    decal.setShader(projector.shader());
    const BcMatrix4 world = ownerMatrix();
    BcVector3 translation;
    world.translation(translation);
    // The transposed rotation undoes the owner's only when the matrix has no scale. The centre
    // loses the translation first; the direction is only turned.
    BcVector3 c = projector.centre - translation;
    c.rotateByTransposed(world);
    BcVector3 d = direction;
    d.rotateByTransposed(world);

    decal.polygons.clear();
    decal.colour = projector.colour;
    decal.colour.setAlpha(projector.colour.alpha() * alphaScale);
    const float r = projector.radius;
    // Maps offsets from -r to r onto 0 to 1: with r = 2, s is 0.25, and -2, 0 and 2 give 0, 0.5
    // and 1. The radius must not be 0.
    const float s = 1.0f / (2.0f * r);

    BcVector3 u, v;
    d.perpendicularBasis(u, v);
    v = d.cross(u);
    if (rotation != 0.0f)
    {
        BcMatrix4 turn;
        turn.setAxisRotation(d, rotation);
        u.rotateBy(turn);
        v.rotateBy(turn);
    }
    // Listed in order round the square, as clipping needs: (-u, +v), (+u, +v), (+u, -v), (-u, -v).
    const BcVector3 corners[4] = {c + (v - u) * r, c + (v + u) * r, c + (u - v) * r,
                                  c - (u + v) * r};

    const BcBox query(c + projector.box.minimum(), c + projector.box.maximum());
    const int32_t count = m_mesh->collectTrianglesInBox(query);
    // Two working polygons of 16 points, clipped back and forth: no allocation per triangle.
    static GsDecalPolygon work[2];
    // Four points clipped by three planes give at most 4 + 3 = 7, well below 16.
    for (GsDecalPolygon& polygon : work)
        polygon.vertices.reserve(16);
    for (int32_t i = 0; i < count; ++i)
    {
        const GsWorldTriangle* triangle = GsMeshCollisionShape::collectedTriangle(i);
        const BcPlane& plane = triangle->facePlane();
        const BcVector3 normal(plane.a, plane.b, plane.c);
        const float facing = normal.dot(d);
        // Drops faces turned the other way and keeps the division by facing away from zero. For
        // unit vectors 0.05 is an angle of about 87 degrees.
        if (facing < kMinimumFacing)
            continue;
        GsDecalPolygon* in = &work[0];
        in->vertices.assign(4, RcVertex{});
        for (int k = 0; k < 4; ++k)
        {
            // Along -d onto the plane: n . (p - t d) + plane.d = 0.
            const float t = plane.distance(corners[k]) / facing;
            // A corner 3 from the plane with a facing of 0.5 moves t = 6 along -d, which lowers
            // its distance by 3 to 0.
            in->vertices[static_cast<size_t>(k)].position = corners[k] - d * t;
        }
        GsDecalPolygon* out = &work[1];
        bool kept = true;
        for (int e = 0; e < 3 && kept; ++e)
        {
            // Each pass reads one polygon and writes the other; the swap makes `in` the newest
            // result, which the code after the loop reads. Fewer than 3 points means nothing of
            // the square is left on the triangle.
            clipPolygonToPlane(*in, triangle->edgePlane(e), *out);
            kept = out->count() >= 3;
            std::swap(in, out);
        }
        if (!kept)
            continue;
        for (RcVertex& point : in->vertices)
        {
            const BcVector3 offset = point.position - c;
            point.normal = normal;
            point.texCoord0 = {offset.dot(u) * s + 0.5f, offset.dot(v) * s + 0.5f};
        }
        // Copied, as the next triangle overwrites the work polygons.
        decal.polygons.push_back(*in);
    }
}
