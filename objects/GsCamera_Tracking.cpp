/*
 * Places a follow camera behind the manager's target object. Each update first settles the pitch
 * from stick, lock and target movement, then derives a wanted eye from heading, pitch and
 * distance, lets the manager resolve collisions, and smooths eye and look point toward the result.
 * These values carry over from frame to frame; the first frame with a target sets them directly
 * instead of gliding.
 */
#include "objects/GsCamera_Tracking.h"

#include "base/BcEvaluator.h"
#include "base/BcFrameClock.h"
#include "objects/GsCameraManager.h"
#include "platform/OsActionMap.h"
#include "world/GsGameSettings.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

#include <algorithm>
#include <cmath>

namespace
{
// A locked pitch glides back to 0 at this rate and is let go once this close to it.
constexpr float kLockReturnRate = 0.01f;
// The lock ends at a threshold because a glide need not land on exactly 0.
constexpr float kLockRelease = 0.01f;
// A stick this close to its middle is at rest: the pad's axes never report exactly 0.5.
constexpr float kStickAtRest = OsActionMap::kDefaultThreshold;
// The pitch's range about the look-down angle.
constexpr float kPitchBelow = 1.5f;
constexpr float kPitchAbove = 1.0f;
} // namespace

GsCamera_Tracking::GsCamera_Tracking() : GsCameraController(kTracking)
{
    const GsGameSettings* settings = GsGameSettings::instance();
    // These two rates are copied once, so a later change of the settings does not reach them; the
    // other settings are read again in each update.
    m_upwardSmoothing = settings->cameraUpwardSmoothing;
    m_downwardSmoothing = settings->cameraDownwardSmoothing;
    OsActionMap* actions = OsActionMap::instance();
    m_pitchAction = actions->intern("PitchTrackCamera");
    m_lookLockAction = actions->intern("LookLock");
}

GsCamera_Tracking::~GsCamera_Tracking() = default;

void GsCamera_Tracking::setPitchRateEvaluator(BcEvaluator* evaluator)
{
    m_pitchRate = evaluator;
}

void GsCamera_Tracking::updateTracking(const GsWorldObject* target, float seconds)
{
    const GsGameSettings* settings = GsGameSettings::instance();
    const OsActionMap* actions = OsActionMap::instance();
    // Maps 0 ... 1 to -1 ... 1: a reading of 0.75 gives 0.5.
    const float stick = (actions->value(m_pitchAction) - 0.5f) * 2.0f;
    if (target && actions->value(m_lookLockAction) > 0.0f)
        m_pitchLocked = 1;
    // The first frame is left out because no earlier target position has been stored yet.
    const bool targetMoved =
        target && !m_firstFrame && target->position() != m_lastTargetPosition;

    // The order of the branches is their priority: without a joystick the pitch is 0, a lock
    // outranks the stick, and the pitch drifts back only while the stick rests and the target
    // moves.
    if (!settings->useJoystick)
        m_pitch = 0.0f;
    else if (m_pitchLocked)
    {
        smooth(m_pitch, 0.0f, kLockReturnRate, seconds);
        if (std::fabs(m_pitch) < kLockRelease)
            m_pitchLocked = 0;
    }
    else if (std::fabs(stick) > kStickAtRest)
    {
        if (m_pitchRate)
        {
            m_pitchRate->evaluate(stick);
            // The curve gives a rate, so a result of 0.5 over 0.02 s adds 0.01 radians.
            m_pitch += m_pitchRate->value() * seconds;
        }
    }
    else if (targetMoved)
    {
        // Rising back to 0 at the settings' upward rate, falling back at the downward one.
        smooth(m_pitch, 0.0f, m_pitch < 0.0f ? m_upwardSmoothing : m_downwardSmoothing,
               seconds);
    }
    const float lookDown = settings->cameraLookDownAngle;
    // With a look-down angle of 0.5 the pitch stays within -1.0 ... 1.5. Look-down angle minus
    // pitch, which update() turns by, therefore stays within -1.0 ... 1.5 for any setting.
    m_pitch = std::clamp(m_pitch, lookDown - kPitchBelow, lookDown + kPitchAbove);
    if (target)
        m_lastTargetPosition = target->position();
}

void GsCamera_Tracking::update()
{
    const GsWorldObject* target = GsCameraManager::instance()->targetObject();
    const float seconds = BcFrameClock::instance()->deltaSeconds();
    updateTracking(target, seconds);
    if (!target)
    {
        // m_firstFrame is not set again, so a target that returns later is approached smoothly
        // from here.
        m_eye = {0.0f, 0.0f, -17.0f};
    }
    else
    {
        const GsGameSettings* settings = GsGameSettings::instance();
        if (m_firstFrame)
            m_distance = settings->cameraDistance;
        else
            smooth(m_distance, settings->cameraDistance, settings->cameraFollowSmoothDist,
                   seconds);
        // Behind the target along its heading, looking down by the set angle less the pitch.
        BcMatrix4 turn = BcMatrix4::identity();
        const float yaw = target->transform() ? target->transform()->rotation.y : 0.0f;
        turn.setEulerRotation({-(settings->cameraLookDownAngle - m_pitch), yaw, 0.0f});
        const BcVector4& forward = turn[2];
        const BcVector3 targetPosition = target->position();
        // With forward (0, 0, 1), the target at the origin and distance 200, the wanted eye is (0,
        // 0, -200).
        const BcVector3 wanted{targetPosition.x - forward.x * m_distance,
                               targetPosition.y - forward.y * m_distance,
                               targetPosition.z - forward.z * m_distance};
        const BcVector3 clear =
            GsCameraManager::instance()->resolveCollision(targetPosition, wanted);
        if (m_firstFrame)
        {
            m_eye = clear;
            m_lookPoint = targetPosition;
        }
        else
        {
            smooth(m_eye.x, clear.x, settings->cameraFollowSmoothXZ, seconds);
            smooth(m_eye.z, clear.z, settings->cameraFollowSmoothXZ, seconds);
            smooth(m_eye.y, clear.y,
                   clear.y > m_eye.y ? settings->cameraFollowSmoothUpY
                                     : settings->cameraFollowSmoothDownY,
                   seconds);
            // Never farther from the target than the collision-free eye.
            const float allowed = (clear - targetPosition).length();
            const BcVector3 offset = m_eye - targetPosition;
            const float now = offset.length();
            if (now > allowed && now > 0.0f)
                m_eye = targetPosition + offset * (allowed / now);
            smooth(m_lookPoint.x, targetPosition.x, settings->cameraFollowSmoothLookatXZ, seconds);
            smooth(m_lookPoint.z, targetPosition.z, settings->cameraFollowSmoothLookatXZ, seconds);
            smooth(m_lookPoint.y, targetPosition.y,
                   targetPosition.y > m_lookPoint.y ? settings->cameraFollowSmoothLookatUpY
                                                    : settings->cameraFollowSmoothLookatDownY,
                   seconds);
        }
        m_firstFrame = 0;
    }
    m_cameraMatrix = BcMatrix4::identity();
    // The eye goes in first, since lookAt is given just the point to face.
    m_cameraMatrix.setTranslation(m_eye);
    m_cameraMatrix.lookAt(m_lookPoint);
    m_viewMatrix = m_cameraMatrix;
}
