#include "objects/GsCamera_Tracking.h"

#include "base/BcFrameClock.h"
#include "objects/GsCameraManager.h"
#include "world/GsGameSettings.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

GsCamera_Tracking::GsCamera_Tracking() : GsCameraController(kTracking)
{
    const GsGameSettings* settings = GsGameSettings::instance();
    m_upwardSmoothing = settings->cameraUpwardSmoothing;
    m_downwardSmoothing = settings->cameraDownwardSmoothing;
}

void GsCamera_Tracking::update()
{
    const GsWorldObject* target = GsCameraManager::instance()->targetObject();
    if (!target)
    {
        m_eye = {0.0f, 0.0f, -17.0f};
    }
    else
    {
        const GsGameSettings* settings = GsGameSettings::instance();
        const float seconds = BcFrameClock::instance()->deltaSeconds();
        if (m_firstFrame)
            m_distance = settings->cameraDistance;
        else
            smooth(m_distance, settings->cameraDistance, settings->cameraFollowSmoothDist,
                   seconds);
        // Behind the target along its heading, looking down by the set angle.
        BcMatrix4 turn = BcMatrix4::identity();
        const float yaw = target->transform() ? target->transform()->rotation.y : 0.0f;
        turn.setEulerRotation({-settings->cameraLookDownAngle, yaw, 0.0f});
        const BcVector4& forward = turn[2];
        const BcVector3 targetPosition = target->position();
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
    m_cameraMatrix.setTranslation(m_eye);
    m_cameraMatrix.lookAt(m_lookPoint);
    m_viewMatrix = m_cameraMatrix;
}
