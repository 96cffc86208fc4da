#pragma once

#include "base/BcVector3.h"
#include "world/GsDestroyNotifier.h"
#include "world/GsMessageTarget.h"
#include "world/GsScriptValue.h"

#include <memory>

class GsTransform;
class Path;

// A message target placed in the world: it has a transform, may follow a path, and tells
// its observers when it dies.
class GsWorldObject : public GsMessageTarget, public GsDestroyNotifier
{
    BC_DECLARE_CLASS(GsWorldObject, GsMessageTarget)

public:
    // Reached through either base, the object answers as itself.
    void* castTo(BcClassId id)
    {
        return isKindOf(id) ? static_cast<GsMessageTarget*>(this) : nullptr;
    }
    const void* castTo(BcClassId id) const
    {
        return isKindOf(id) ? static_cast<const GsMessageTarget*>(this) : nullptr;
    }

    GsWorldObject(const BcString& name, GsTransform* transform);
    ~GsWorldObject() override;

    // "active", the position "x", "y", "z" and the rotation "xr", "yr", "zr" in degrees.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    // The movement words; any other word goes on to the target's words.
    void handleMessage() override;
    // The progress of a "moveto" or "rotateto" motion by the object's "timer": 0 until the
    // timer passes the start, 1 once it has run the duration.
    float motionProgress();
    // The angle in degrees of one axis of a "rotateto" turn at progress p, from `start` to
    // `target` (radians), turning the shorter way for angles within 0 ... 360 degrees.
    static float turnAngle(float start, float target, float p);

    // Called once a frame for members of the world-object manager.
    virtual void frameUpdate() {}
    // Called after a movement command has set up a new motion.
    virtual void onMoveStart() {}

    // The path's point at the path parameter (clamped to 0 ... 1) when on a path, else the
    // transform's position.
    BcVector3 position() const;
    // Per axis the scripted rotation in degrees, turned to radians, else the transform's.
    BcVector3 rotationRadians() const;

    GsTransform* transform() const { return m_transform; }
    Path* path() const { return m_path; }
    // Holds one reference of the new path and drops the old one.
    void setPath(Path* path);

    GsWorldObject* activator = nullptr;
    float activationDistance = 0.0f;
    GsScriptValue pathParameter;
    std::unique_ptr<GsScriptValue> rotationX;
    std::unique_ptr<GsScriptValue> rotationY;
    std::unique_ptr<GsScriptValue> rotationZ;
    float motionStartTime = 0.0f;
    float motionDuration = 0.0f;
    GsWorldObject* rotateTarget = nullptr;
    BcVector3 rotateStart{0.0f, 0.0f, 0.0f};
    // How many entries of the zones' lists hold the object (kept by GsZone), so that an
    // object no zone lists is forgotten at no cost when it dies.
    int32_t zoneListings = 0;

protected:
    GsTransform* m_transform;

private:
    // The named world object, or null (logged) when the name names none.
    GsWorldObject* findWorldObject(const BcString& name, const char* word);
    // Releases the held path and holds a new temporary one of that name.
    Path* startTemporaryPath(const char* name);
    // The rotation script value of an axis word "x", "y" or "z"; null for any other word.
    std::unique_ptr<GsScriptValue>* rotationOf(const BcString& axis);

    Path* m_path = nullptr;
};
