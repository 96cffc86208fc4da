#pragma once

#include "base/BcVector3.h"
#include "world/GsCollidable.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

#include <cstdint>
#include <memory>

class GsBoxCollisionShape;
class GsCollisionVolume;

// An axis-aligned box in the collision broad phase that reports, after each of its updates,
// whether another collision volume really touches it ("triggered"). A once-trigger leaves
// the update list at its first touch, so its answer stays true until a message wakes it.
class Trigger_AxisBox : public GsWorldObject, public GsCollidable
{
    BC_DECLARE_CLASS(Trigger_AxisBox, GsWorldObject)

public:
    // The volume's category bits; the collision mask comes from the kind.
    static constexpr uint32_t kVolumeFlags = 64;

    // `kind` 0, 1 or 2 gives the collision mask 2, 4 or 6 (any other kind 0: it touches
    // nothing); `size` is the box's full size around `centre`.
    Trigger_AxisBox(const BcString& name, const BcVector3& centre, const BcVector3& size,
                    uint32_t kind, uint32_t once, uint32_t on, int32_t zoneIndex);
    ~Trigger_AxisBox() override;

    using GsWorldObject::castTo;

    // The collision mask a record's kind gives.
    static uint32_t maskForKind(uint32_t kind);

    // "triggered" as a flag; other names go to the world object.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    // "switch" bool turns the touch test on or off.
    void handleMessage() override;
    // The touch test.
    void postUpdate() override;
    // "AxisBoxTrigger ON" or "OFF", and the box as yellow debug lines.
    void appendDebugText(const BcString& prefix) override;

    int32_t triggered() const { return m_triggered; }
    int32_t isOn() const { return m_on; }
    int32_t once() const { return m_once; }
    int32_t zoneIndex() const { return m_zoneIndex; }
    const GsBoxCollisionShape& shape() const { return *m_shape; }
    GsCollisionVolume& volume() const { return *m_volume; }
    const BcString& debugText() const { return m_debugText; }

private:
    int32_t m_triggered = 0;
    int32_t m_once;
    int32_t m_on;
    int32_t m_zoneIndex;
    GsTransform m_transform;
    std::unique_ptr<GsBoxCollisionShape> m_shape;
    std::unique_ptr<GsCollisionVolume> m_volume;
    BcString m_debugText;
};
