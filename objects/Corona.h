#pragma once

#include "base/BcRefPointer.h"
#include "objects/CoronaDefinition.h"
#include "scene/GsSpriteSettings.h"
#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"

#include <cstdint>

class GsBitmap;

// The glow around a lamp: a camera-facing sprite at a fixed point that fades in while the
// point is in front of the display camera, unblocked and near enough, fades out otherwise,
// grows with distance like a halo, may spin, and shrinks and dims towards the edge of the
// view. Its look comes from its shared definition. The fade moves only while the corona is
// drawn. Without a bitmap (or its shader) the quad is skipped but the fade still runs.
class Corona : public GsVisibleObject
{
    BC_DECLARE_CLASS(Corona, GsVisibleObject)

public:
    // The bitmap is not owned; on non-zero: lit from the start.
    Corona(const BcString& name, int32_t zoneIndex, const BcVector3& position, int32_t on,
           CoronaDefinition* definition, GsBitmap* bitmap);
    ~Corona() override;

    // "on": the on flag as a number.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    // "switch" n: on flag = n.
    void handleMessage() override;
    // Takes the current position and places the visibility record around it.
    void updateRenderItems() override;
    // Fades by sight, blocking and distance, then draws the quad.
    void draw() override;

    float fadeLevel() const { return m_fade; }
    int32_t isOn() const { return m_on; }
    // The size of the quad drawn last (0 until one is drawn).
    float lastSize() const { return m_lastSize; }
    float rotation() const { return m_transform.rotation.z; }
    const GsSpriteSettings& sprite() const { return m_sprite; }
    CoronaDefinition* definition() const { return m_definition.get(); }

private:
    void fadeIn(const CoronaDefinition& def, float dt);
    void fadeOut(const CoronaDefinition& def, float dt);
    // tan(half the vertical field of view), kept while the field of view stays.
    float halfViewTangent(float fieldOfViewDegrees);

    GsSpriteSettings m_sprite;
    GsTransform m_transform;
    float m_fade = 0.0f;
    BcRefPointer<CoronaDefinition> m_definition;
    int32_t m_on;
    float m_cachedFieldOfView = -1.0f;
    float m_cachedTangent = 0.0f;
    float m_lastSize = 0.0f;
};
