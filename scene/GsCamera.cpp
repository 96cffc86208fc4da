/*
 * Builds a camera's projection, hands its view to the renderer and derives the culling volume from
 * it. The projection is set first; applying then opens a renderer view, fills in the matrices and
 * rebuilds the volume from that view's viewport. The mirrored path does the same after reflecting
 * the world transform, which the caller has to restore.
 */
#include "scene/GsCamera.h"

#include "render/RcShaderManager.h"
#include "render/RcView.h"
#include "scene/GsGraphics.h"

#include <cmath>

GsCamera::GsCamera()
{
    // The projection stays the identity until setFrustum runs, whatever the default bounds are.
    m_savedTransform.setIdentity();
    m_transform.setIdentity();
    m_projection.setIdentity();
}

// Left and right, bottom and top, and near and far must differ pairwise, since each difference is
// a divisor.
void GsCamera::setFrustum(float left, float right, float bottom, float top, float nearDistance,
                          float farDistance)
{
    m_left = left;
    m_right = right;
    m_bottom = bottom;
    m_top = top;
    m_near = nearDistance;
    m_far = farDistance;
    const float width = right - left;
    const float height = top - bottom;
    const float depth = farDistance - nearDistance;
    // With row vectors, w becomes the view-space z, so the camera looks along +z. For near 1 and
    // far 3, z = 1 gives 2 - 3 = -1 over w = 1, and z = 3 gives 6 - 3 = 3 over w = 3, which is 1.
    m_projection.set(2.0f * nearDistance / width, 0.0f, 0.0f, 0.0f,  //
                     0.0f, 2.0f * nearDistance / height, 0.0f, 0.0f, //
                     -(right + left) / width, -(top + bottom) / height,
                     (nearDistance + farDistance) / depth, 1.0f, //
                     0.0f, 0.0f, -2.0f * farDistance * nearDistance / depth, 0.0f);
}

void GsCamera::setPerspective(float fieldOfView, float aspect, float nearDistance,
                              float farDistance)
{
    m_fieldOfView = fieldOfView;
    m_aspect = aspect;
    // Dividing by 360 halves the angle as well as converting it to radians. At 90 degrees, near 1
    // and aspect 2, h is 1 and the sides lie at -2 and 2.
    const float h = std::tan(fieldOfView * 3.1415927f / 360.0f) * nearDistance;
    setFrustum(-h * aspect, h * aspect, -h, h, nearDistance, farDistance);
}

void GsCamera::apply()
{
    RcView* view = RcShaderManager::instance()->newView();
    m_savedTransform = m_transform;
    view->projection = m_projection;
    view->view = m_transform.inverse();
    GsGraphics* graphics = GsGraphics::instance();
    graphics->setProjection(m_projection);
    graphics->setView(view->view);
    graphics->setReflection(0);
    updateViewVolume();
}

void GsCamera::applyReflected(const BcPlane& plane)
{
    RcView* view = RcShaderManager::instance()->newView();
    // Saved before mirroring; a second call without restoring would save the mirrored transform
    // instead.
    m_savedTransform = m_transform;
    BcMatrix4 reflection;
    reflection.setIdentity();
    const float a = plane.a, b = plane.b, c = plane.c, d = plane.d;
    // Maps p to p - 2(n.p + d)n, which is a reflection only for a unit normal. For the plane y = 2
    // (b = 1, d = -2), a point at y = 5 goes to -5 + 4 = -1.
    reflection.set(1.0f - 2.0f * a * a, -2.0f * a * b, -2.0f * a * c, 0.0f, //
                   -2.0f * a * b, 1.0f - 2.0f * b * b, -2.0f * b * c, 0.0f, //
                   -2.0f * a * c, -2.0f * b * c, 1.0f - 2.0f * c * c, 0.0f, //
                   -2.0f * a * d, -2.0f * b * d, -2.0f * c * d, 1.0f);
    m_transform = BcMatrix4(m_transform.multiply(reflection));
    view->projection = m_projection;
    view->view = m_transform.inverse();
    view->clearDepth = 0;
    GsGraphics* graphics = GsGraphics::instance();
    graphics->setProjection(m_projection);
    graphics->setView(view->view);
    // A reflection reverses handedness, and with it the winding of triangles on screen.
    graphics->setReflection(1);
    updateViewVolume();
}

BcVector3 GsCamera::screenToWorld(const RcViewport& viewport, float screenWidth,
                                  float screenHeight, const BcVector3& point) const
{
    const float left = viewport.position.x * screenWidth;
    const float top = viewport.position.y * screenHeight;
    // The viewport's second pair is its size (fractions of the screen).
    const float width = viewport.size.x * screenWidth;
    const float height = viewport.size.y * screenHeight;
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    const float cx = left + hw;
    const float cy = top + hh;
    // A viewport of no size has no pixels to scale: its rays all run through the centre.
    const float x = hw != 0.0f ? (point.x - cx + screenWidth * 0.5f) * (m_right / hw) : 0.0f;
    const float y = hh != 0.0f ? (point.y - cy + screenHeight * 0.5f) * (m_top / hh) : 0.0f;
    // The ray is normalised first, so point.z measures along the ray, not along the camera's axis.
    const BcVector3 direction = BcVector3(x, y, m_near).normalised() * point.z;
    return direction.transformed(m_transform);
}

void GsCamera::updateViewVolume()
{
    GsGraphics* graphics = GsGraphics::instance();
    float width = static_cast<float>(graphics->screenWidth());
    float height = static_cast<float>(graphics->screenHeight());
    // Before the device is up the screen has no size; the volume only depends on the
    // proportions, so a unit screen serves.
    if (width <= 0.0f || height <= 0.0f)
        width = height = 1.0f;
    RcViewport viewport;
    // Without a shader manager or a current view, the default viewport is used.
    if (RcShaderManager::hasInstance())
        if (const RcView* view = RcShaderManager::instance()->currentView())
            viewport = view->viewport;
    const float hw = width * viewport.size.x * 0.5f;
    const float hh = height * viewport.size.y * 0.5f;
    // Corners run top left, top right, bottom right, bottom left; the near four fill slots 0 to 3
    // and the far four 4 to 7.
    const float xs[4] = {-hw, hw, hw, -hw};
    const float ys[4] = {hh, hh, -hh, -hh};
    BcVector3 corners[8];
    for (int i = 0; i < 4; ++i)
    {
        corners[i] = screenToWorld(viewport, width, height, {xs[i], ys[i], m_near});
        corners[i + 4] = screenToWorld(viewport, width, height, {xs[i], ys[i], m_far});
    }
    m_viewVolume.setFromCorners(corners);
}
