#pragma once

#include "base/BcFrustum.h"
#include "base/BcMatrix4.h"
#include "base/BcObject.h"
#include "base/BcPlane.h"
#include "base/BcVector3.h"
#include "render/RcViewport.h"

// A view of the world: the camera's world transform (row-vector convention, fourth row the
// eye), a projection built from frustum bounds and the view volume used for culling.
// Applying the camera makes its view current for the renderer's following draw entries.
class GsCamera : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsCamera)

public:
    GsCamera();
    virtual ~GsCamera() = default;

    // Stores the bounds on the near plane and the near and far distances; depth maps from
    // -1 at the near distance to 1 at the far distance.
    void setFrustum(float left, float right, float bottom, float top, float nearDistance,
                    float farDistance);
    // Vertical angle in degrees and width over height.
    void setPerspective(float fieldOfView, float aspect, float nearDistance, float farDistance);

    // Makes the camera's view current (a new renderer view) and rebuilds the view volume.
    void apply();
    // The same mirrored in the plane (unit normal); the transform stays mirrored until the
    // caller copies savedTransform() back.
    void applyReflected(const BcPlane& plane);

    // The world point at distance point.z along the ray through the screen point (x, y), in
    // pixels from the viewport's centre, y upwards.
    BcVector3 screenToWorld(const RcViewport& viewport, float screenWidth, float screenHeight,
                            const BcVector3& point) const;
    // Rebuilds the view volume from the current view's viewport and the screen size.
    void updateViewVolume();

    BcMatrix4& transform() { return m_transform; }
    const BcMatrix4& transform() const { return m_transform; }
    void setTransform(const BcMatrix4& transform) { m_transform = transform; }
    const BcMatrix4& savedTransform() const { return m_savedTransform; }
    const BcMatrix4& projection() const { return m_projection; }
    const BcFrustum& viewVolume() const { return m_viewVolume; }
    BcVector3 eye() const { return {m_transform[3].x, m_transform[3].y, m_transform[3].z}; }

    float left() const { return m_left; }
    float right() const { return m_right; }
    float bottom() const { return m_bottom; }
    float top() const { return m_top; }
    float nearDistance() const { return m_near; }
    float farDistance() const { return m_far; }
    float fieldOfView() const { return m_fieldOfView; }
    float aspect() const { return m_aspect; }

private:
    BcMatrix4 m_savedTransform;
    BcMatrix4 m_transform;
    BcMatrix4 m_projection;
    float m_left = -1.0f;
    float m_right = 1.0f;
    float m_bottom = -1.0f;
    float m_top = 1.0f;
    float m_near = 0.0f;
    float m_far = 1000.0f;
    BcFrustum m_viewVolume;
    float m_fieldOfView = 1.0f;
    float m_aspect = 1.0f;
};
