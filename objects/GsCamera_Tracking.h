#pragma once

#include "base/BcPooledString.h"
#include "base/BcRefPointer.h"
#include "base/BcVector3.h"
#include "objects/GsCameraController.h"

class BcEvaluator;
class GsWorldObject;

// A follow camera: the eye sits behind the manager's target object, kept out of walls and
// smoothed per axis, looking at the target. Without a target it stays at (0, 0, -17)
// looking at its look point. Its pitch follows the pad: the "PitchTrackCamera" stick drives
// it through the pitch-rate evaluator when "UseJoystick" is on, "LookLock" brings it back.
class GsCamera_Tracking : public GsCameraController
{
public:
    GsCamera_Tracking();
    ~GsCamera_Tracking() override;

    void update() override;
    void onActivate(GsCameraController*) override {}
    BcMatrix4& cameraTransform() override { return m_cameraMatrix; }
    BcMatrix4& viewMatrix() override { return m_viewMatrix; }

    const BcVector3& eye() const { return m_eye; }
    const BcVector3& lookPoint() const { return m_lookPoint; }

    // Radians the eye is raised from the look-down angle ("CameraLookDownAngle" - pitch is
    // the angle it looks down by); kept within that angle - 1.5 ... + 1.
    float pitch() const { return m_pitch; }
    // 1 from a "LookLock" press with a target until the pitch is back near 0.
    int32_t pitchLocked() const { return m_pitchLocked; }
    // The curve from the stick (-1 ... 1) to the pitch's rate in radians a second; none by
    // default, and without one the stick leaves the pitch alone.
    void setPitchRateEvaluator(BcEvaluator* evaluator);

    // Step 1 of the update: the pitch from the pad for this frame of `seconds`.
    void updateTracking(const GsWorldObject* target, float seconds);

private:
    float m_upwardSmoothing;
    float m_downwardSmoothing;
    BcMatrix4 m_cameraMatrix = BcMatrix4::identity();
    BcMatrix4 m_viewMatrix = BcMatrix4::identity();
    BcRefPointer<BcEvaluator> m_pitchRate;
    BcPooledString m_pitchAction;
    BcPooledString m_lookLockAction;
    int32_t m_firstFrame = 1;
    float m_distance = 0.0f;
    float m_pitch = 0.0f;
    int32_t m_pitchLocked = 0;
    BcVector3 m_lastTargetPosition{0.0f, 0.0f, 0.0f};
    BcVector3 m_eye{0.0f, 0.0f, -17.0f};
    BcVector3 m_lookPoint{0.0f, 0.0f, 0.0f};
};
