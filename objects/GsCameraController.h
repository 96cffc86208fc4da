#pragma once

#include "base/BcMatrix4.h"

#include <cstdint>

// Turns some state into the camera matrix and zoom that the camera manager hands to the
// display camera each frame. The view's vertical field of view in degrees is zoom x 60.
class GsCameraController
{
public:
    enum Kind : int32_t
    {
        kTracking = 0,
        kStatic = 1,
        kOrbital = 2,
    };

    explicit GsCameraController(int32_t kind) : m_kind(kind) {}
    virtual ~GsCameraController() = default;
    GsCameraController(const GsCameraController&) = delete;
    GsCameraController& operator=(const GsCameraController&) = delete;

    // The per-frame step.
    virtual void update() = 0;
    virtual void setZoom(float zoom) { m_zoom = zoom; }
    virtual float zoom() { return m_zoom; }
    // Called on the outgoing controller when another one is selected.
    virtual void onDeactivate(GsCameraController* next) { (void)next; }
    // Called on the incoming controller; `previous` may be null.
    virtual void onActivate(GsCameraController* previous) = 0;
    // The camera's world matrix handed to the display camera.
    virtual BcMatrix4& cameraTransform() { return viewMatrix(); }
    virtual BcMatrix4& viewMatrix() = 0;

    int32_t kind() const { return m_kind; }

    // Frame-rate independent smoothing: 1 ms steps over `seconds`, each moving the value
    // by `rate` of the way left to the target.
    static void smooth(float& value, float target, float rate, float seconds);
    static void smooth(BcVector3& value, const BcVector3& target, float rate, float seconds);

protected:
    // The zoom the controller itself stores.
    float baseZoom() const { return m_zoom; }

private:
    int32_t m_kind;
    float m_zoom = 1.0f;
};
