#pragma once

#include "objects/GsCameraController.h"

// Circles a target point at a distance, turned by pitch and yaw.
class GsCamera_Orbital : public GsCameraController
{
public:
    GsCamera_Orbital() : GsCameraController(kOrbital) {}

    void update() override;
    void onActivate(GsCameraController*) override {}
    BcMatrix4& viewMatrix() override { return m_viewMatrix; }
    // Writes the four matrix rows to the log, one line each.
    void OutputDebuggingInfo() const;

    BcVector3 targetPoint{0.0f, 0.0f, 0.0f};
    float distance = 260.0f;
    float pitch = 0.0f; // radians
    float yaw = 0.0f;   // radians

private:
    BcMatrix4 m_viewMatrix = BcMatrix4::identity();
};
