#pragma once

#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"

#include <cstdint>
#include <vector>

class GsObjectCollisionShape;
class GsRenderBrush;

// A piece of the level's static geometry: the render brushes it draws and the collision
// brushes it collides with, taken from its zone's tables by the "Brush" and "CollisionHull"
// records of its name. It leaves them to the zone when it goes.
class Brush : public GsVisibleObject
{
    BC_DECLARE_CLASS(Brush, GsVisibleObject)

public:
    enum : uint32_t
    {
        kOn = 1,
        kTookDamage = 2,
        kTouched = 4
    };

    Brush(const BcString& name, const BcVector3& position, const BcVector3& rotation,
          int32_t zoneIndex);
    ~Brush() override;

    // Called by the parts when they attach and when they go.
    void addRenderBrush(GsRenderBrush* brush) { m_renderBrushes.push_back(brush); }
    void addCollisionShape(GsObjectCollisionShape* shape) { m_collisionShapes.push_back(shape); }
    void forgetRenderBrush(GsRenderBrush* brush);
    void forgetCollisionShape(GsObjectCollisionShape* shape);

    // Local bounds of every part; the empty box (1e8 / -1e8) without parts.
    void computeBounds(BcBox& out) const;
    // True when the first render brush's render type, named back from its flags by the
    // brush render types, is "sky box" (any case).
    bool isSkyBox() const;
    // Places the visibility record in the brush's zone at its world matrix.
    void placeInZone();

    // Collision volumes to the transform, the visibility record, the on bit.
    void draw() override;
    void update();
    void setOn(bool on);
    void enableCollision();
    void disableCollision();

    // The object of that name when it is a Brush.
    static bool existsByName(const BcPooledString& nameId);
    static Brush* findByName(const BcPooledString& nameId);

    const std::vector<GsRenderBrush*>& renderBrushes() const { return m_renderBrushes; }
    const std::vector<GsObjectCollisionShape*>& collisionShapes() const
    {
        return m_collisionShapes;
    }
    uint32_t flags = kOn;

private:
    BcMatrix4 worldMatrix() const;

    GsTransform m_brushTransform;
    std::vector<GsRenderBrush*> m_renderBrushes;
    std::vector<GsObjectCollisionShape*> m_collisionShapes;
};
