#pragma once

#include "base/BcPlane.h"
#include "base/BcPooledString.h"
#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class BrushSoundListener;
class GsObjectCollisionShape;
class GsRenderBrush;
class SndAudioScript;

// A piece of the level's static geometry: the render brushes it draws and the collision
// brushes it collides with, taken from its zone's tables by the "Brush" and "CollisionHull"
// records of its name. It moves them when scripts move it, switches drawing and collision,
// plays the sounds of its state words and may act as a planar mirror. It leaves the parts
// to the zone when it goes.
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
    // Reflection pass modes.
    enum : int32_t
    {
        kMainPassOnly = 0,
        kMainAndReflections = 1,
        kReflectionsOnly = 2
    };

    Brush(const BcString& name, const BcVector3& position, const BcVector3& rotation,
          int32_t zoneIndex);
    // Stops its sounds, leaves the brush manager, and hands the parts back to the zone.
    ~Brush() override;

    // Called by the parts when they attach and when they go.
    void addRenderBrush(GsRenderBrush* brush) { m_renderBrushes.push_back(brush); }
    void addCollisionShape(GsObjectCollisionShape* shape) { m_collisionShapes.push_back(shape); }
    void forgetRenderBrush(GsRenderBrush* brush);
    void forgetCollisionShape(GsObjectCollisionShape* shape);

    // The "BrushInfo" settings. A mirror without a collision shape or without a plane on
    // its first one is no mirror (logged). Off at start clears the on bit and collision.
    void applyBrushInfo(SndAudioScript* script, int32_t mirror, float mirrorDistance,
                        int32_t reflectionPassMode, float unused, int32_t onAtStart);

    // Local bounds of every part; the empty box (1e8 / -1e8) without parts.
    void computeBounds(BcBox& out) const;
    // True when the first render brush's render type, named back from its flags by the
    // brush render types, is "sky box" (any case).
    bool isSkyBox() const;
    // Places the visibility record in the brush's zone at its world matrix.
    void placeInZone();
    BcMatrix4 worldMatrix() const;

    // Visibility draw: volumes to the transform, then, when the pass and the on bit allow,
    // the render brushes in the zone's scene ambient and the shapes' lights and decals.
    void draw() override;
    // Render hook (mirrors only): queues the mirror plane when near enough and in view.
    void updateRenderItems() override;
    // The first plane of the first collision shape at the world matrix; false without one.
    bool reflectionPlane(BcPlane& out) const;

    // "turnOn", "rendershader", "collision", "playsound"; others to the world object.
    void handleMessage() override;
    // "destroyed", "lasttouchedby", "tookdamage", "touched".
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    void onMoveStart() override;
    // Dynamic-light shapes leave the proximity set while the zone is hidden.
    void setZoneHidden(bool hidden) override;
    void appendDebugText(const BcString& text) override;

    // Per-frame work of a brush in the brush manager's list.
    void update();
    void setOn(bool on);
    void setCollision(bool on);
    void enableCollision();
    void disableCollision();

    // Sounds of the audio script by index; the moving sound waits while another plays.
    void playSound(int32_t index);
    // "start", "stop", "smashed", "moving", "none" (any case); other words play nothing.
    void playStateSound(const BcString& word);
    // The listener's position clamped into the brush's world box.
    BcVector3 soundPosition() const;
    // Deletes the listeners whose sound has ended.
    void purgeFinishedSounds();

    // The object of that name when it is a Brush.
    static bool existsByName(const BcPooledString& nameId);
    static Brush* findByName(const BcPooledString& nameId);

    const std::vector<GsRenderBrush*>& renderBrushes() const { return m_renderBrushes; }
    const std::vector<GsObjectCollisionShape*>& collisionShapes() const
    {
        return m_collisionShapes;
    }
    // Newest first.
    const std::list<std::unique_ptr<BrushSoundListener>>& soundListeners() const
    {
        return m_soundListeners;
    }
    int32_t movingSoundPending() const { return m_movingPending; }
    int32_t isMirror() const { return m_mirror; }
    float mirrorDistance() const { return m_mirrorDistance; }
    int32_t reflectionPassMode() const { return m_reflectionPassMode; }
    const BcVector3& initialPosition() const { return m_initialPosition; }
    const BcVector3& initialRotation() const { return m_initialRotation; }

    uint32_t flags = kOn;
    BcPooledString lastToucher;
    int32_t startSound = -1;
    int32_t movingSound = -1;
    int32_t stopSound = -1;
    int32_t smashedSound = -1;

private:
    void registerForUpdates();
    void placeVolumes(const BcMatrix4& world);

    std::list<std::unique_ptr<BrushSoundListener>> m_soundListeners;
    std::vector<GsRenderBrush*> m_renderBrushes;
    std::vector<GsObjectCollisionShape*> m_collisionShapes;
    SndAudioScript* m_audioScript = nullptr;
    int32_t m_movingPending = 0;
    GsTransform m_brushTransform;
    BcVector3 m_initialPosition;
    BcVector3 m_initialRotation;
    int32_t m_mirror = 0;
    float m_mirrorDistance = 0.0f;
    int32_t m_reflectionPassMode = kMainPassOnly;
};
