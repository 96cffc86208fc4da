/*
 * Draws a glow sprite whose size follows a fade level between 0 and 1. Each draw measures the
 * point against the camera, moves the fade up or down by the frame time, then derives size, alpha
 * and rotation from the definition. Messages change only the on flag, which the next draw reads,
 * so switching off shrinks the glow over time instead of removing it at once. The fade and
 * rotation are therefore state carried from one draw to the next.
 */
#include "objects/Corona.h"

#include "base/BcBox.h"
#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcMaths.h"
#include "base/BcMatrix4.h"
#include "scene/GsBillboard.h"
#include "scene/GsBitmap.h"
#include "scene/GsCamera.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsZone.h"

#include <algorithm>
#include <cmath>

namespace
{

// Collision mask of what hides a corona.
constexpr uint32_t kOccluderMask = 32;
// Degrees to half-angle radians.
constexpr float kHalfDegree = 0.008726646f;

} // namespace

Corona::Corona(const BcString& name, int32_t zoneIndex, const BcVector3& position, int32_t on,
               CoronaDefinition* definition, GsBitmap* bitmap)
    : GsVisibleObject(name, &m_transform, zoneIndex, 1), m_definition(definition), m_on(on)
{
    // A null definition is accepted: the sprite then keeps its own alpha and draw returns early.
    m_sprite.setBitmap(bitmap);
    if (definition)
        m_sprite.setAlpha(definition->alpha);
    m_transform.position = position;
    GsMessageTargetRegistry::instance()->remove(this);
}

Corona::~Corona() = default;

BcVariant Corona::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().on)
        return BcVariant(static_cast<float>(m_on));
    return GsVisibleObject::getProperty(property, text);
}

void Corona::handleMessage()
{
    if (GsMessage* message = headMessageNamed("switch"))
    {
        // Any non-zero number counts as lit, since draw only compares the flag with 0; getProperty
        // gives back the stored number itself.
        m_on = truncateToInt(message->argumentText(0).number());
        finishMessage();
        return;
    }
    GsWorldObject::handleMessage();
}

void Corona::updateRenderItems()
{
    m_transform.position = position();
    // With ViewportCull off the box is 512 units across instead of 1, so the visibility record
    // covers far more than the lamp's own spot.
    const float half = m_definition && !m_definition->ViewportCull ? 256.0f : 0.5f;
    BcMatrix4 placement = BcMatrix4::identity();
    placement.setTranslation(m_transform.position);
    place(currentZone(), placement, BcBox({-half, -half, -half}, {half, half, half}));
}

float Corona::halfViewTangent(float fieldOfViewDegrees)
{
    // The cached angle starts at -1, which no real field of view matches, so the first call
    // computes. For 90 degrees the half angle is 0.785 radians and the tangent 1.
    if (fieldOfViewDegrees != m_cachedFieldOfView)
    {
        m_cachedFieldOfView = fieldOfViewDegrees;
        m_cachedTangent = std::tan(fieldOfViewDegrees * kHalfDegree);
    }
    return m_cachedTangent;
}

void Corona::fadeIn(const CoronaDefinition& def, float dt)
{
    float spin = def.SpinSpeed;
    if (m_fade < 1.0f)
    {
        // A growtime of 0 jumps straight to full and avoids the division. With growtime 2 and dt
        // 0.5 each call adds 0.25, so four calls go from 0 to 1. The call that reaches 1 still
        // turns at SpinUpDownSpeed; SpinSpeed takes over on the next.
        m_fade = def.growtime == 0.0f ? 1.0f : std::min(1.0f, m_fade + dt / def.growtime);
        spin = def.SpinUpDownSpeed;
    }
    if (spin != 0.0f)
        m_transform.rotation.z += spin * dt;
}

void Corona::fadeOut(const CoronaDefinition& def, float dt)
{
    if (m_fade <= 0.0f)
        return;
    if (def.shrinktime == 0.0f)
        m_fade = 0.0f;
    else
    {
        m_fade -= dt / def.shrinktime;
        if (m_fade < 0.0f)
        {
            // The level is set to exactly 0 because draw tests for equality before skipping the
            // quad.
            m_fade = 0.0f;
            return;
        }
    }
    if (def.SpinUpDownSpeed != 0.0f)
        m_transform.rotation.z -= def.SpinUpDownSpeed * dt;
}

void Corona::draw()
{
    const GsCamera* camera = BcDisplaySystem::instance()->camera();
    if (!camera || !m_definition)
        return;
    const CoronaDefinition& def = *m_definition;
    const BcVector3 eye = camera->eye();
    const BcVector4& row = camera->transform()[2];
    const BcVector3 forward = BcVector3{row.x, row.y, row.z}.normalised();

    BcVector3 point = m_transform.position;
    // Here the stored position acts as an offset from the eye, so the glow keeps its direction and
    // distance as the camera moves.
    if (def.MoveWithCamera)
        point = point + eye;
    BcVector3 toPoint = point - eye;
    const float distance = toPoint.length();
    // At distance 0 the direction stays a zero vector, which gives a cosine of 0 and passes the
    // test below.
    if (distance > 0.0f)
        toPoint = toPoint * (1.0f / distance);
    const float c = forward.dot(toPoint);
    // Leaving before the fade code holds the level while the point is behind the camera; it
    // resumes from there once in front.
    if (c < 0.0f)
        return;

    // The segment cast is skipped when the corona is off or its definition does not ask for
    // occlusion.
    bool blocked = m_on == 0;
    if (!blocked && def.Occlude)
        blocked = GsCollisionBroadPhase::instance()->castSegment(eye, m_transform.position,
                                                                 kOccluderMask, nullptr,
                                                                 false) != nullptr;
    const float dt = BcFrameClock::instance()->deltaSeconds();
    if (blocked || distance > def.MaxViewDistance)
        fadeOut(def, dt);
    else
        fadeIn(def, dt);
    if (m_fade == 0.0f)
        return;

    float k = 1.0f;
    // Scaling by the half-view extent at this distance keeps the glow the same size on screen: at
    // 90 degrees and distance 10, k is 10. Otherwise k stays 1 and perspective shrinks it.
    if (!def.UseStandardPerspective)
        k = halfViewTangent(camera->fieldOfView()) * distance;
    if (def.PerspectiveFalloffDist != 0.0f)
    {
        float d = distance;
        if (def.FalloffClamp != 0.0f && d > def.FalloffClamp)
            d = def.FalloffClamp;
        // Blends k towards 1 with distance. With k 10, distance 10 and PerspectiveFalloffDist 40,
        // f is 0.25 and k becomes 7.75. FalloffClamp caps the distance used, so a clamp of 20
        // stops f at 0.5.
        const float f = std::clamp(d / def.PerspectiveFalloffDist, 0.0f, 1.0f);
        k += f * (1.0f - k);
    }
    float size = k * def.spritescale * m_fade;

    float alpha = def.alpha;
    if (def.Occlude)
    {
        // The squared cosine is 1 at the view centre and falls towards the edge. At a cosine of
        // 0.8 it is 0.64: the size can drop to 64 percent, but alpha stops at 85.
        const float s = c * c;
        if (def.SpinUpDownSpeed == 0.0f && def.SpinSpeed == 0.0f && def.SimulateLensRefraction)
            m_transform.rotation.z =
                std::atan2(forward.x, forward.z) + std::atan2(toPoint.x, toPoint.z);
        if (def.ShrinkAtScreenEdge)
            size *= std::clamp(s, 0.0f, 1.0f);
        if (def.FadeAtScreenEdge)
            alpha = std::clamp(s, 0.85f, 1.0f) * def.alpha;
    }
    m_sprite.setAlpha(alpha);
    // Stored ahead of the bitmap test, so the computed size is kept even when no quad follows.
    m_lastSize = size;
    // A definition names no texture unless its data does: without a bitmap or a shader to
    // draw it there is no quad, only the fade.
    if (!m_sprite.bitmap || !m_sprite.bitmap->currentShader())
        return;
    GsBillboard::draw(m_sprite, point, {size, size}, m_transform.rotation.z);
}
