#pragma once

#include "objects/GsCameraController.h"

// A follow camera: the eye sits behind the manager's target object, kept out of walls and
// smoothed per axis, looking at the target. Without a target it stays at (0, 0, -17)
// looking at its look point.
class GsCamera_Tracking : public GsCameraController
{
public:
    GsCamera_Tracking();

    void update() override;
    void onActivate(GsCameraController*) override {}
    BcMatrix4& cameraTransform() override { return m_cameraMatrix; }
    BcMatrix4& viewMatrix() override { return m_viewMatrix; }

    const BcVector3& eye() const { return m_eye; }
    const BcVector3& lookPoint() const { return m_lookPoint; }

private:
    float m_upwardSmoothing;
    float m_downwardSmoothing;
    BcMatrix4 m_cameraMatrix = BcMatrix4::identity();
    BcMatrix4 m_viewMatrix = BcMatrix4::identity();
    int32_t m_firstFrame = 1;
    float m_distance = 0.0f;
    BcVector3 m_eye{0.0f, 0.0f, -17.0f};
    BcVector3 m_lookPoint{0.0f, 0.0f, 0.0f};
};
