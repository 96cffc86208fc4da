/*
 * Turns pitch, yaw, distance and a target point into a matrix on each update.
 */
#include "objects/GsCamera_Orbital.h"

#include "base/BcLog.h"

#include <numbers>

namespace
{
// Takes off one turn per call: 4.0 becomes about -2.283, while 10.0 becomes 3.717 and needs the
// next update to reach -2.566.
float wrapOnce(float angle)
{
    constexpr float pi = std::numbers::pi_v<float>;
    if (angle > pi)
        return angle - 2.0f * pi;
    if (angle < -pi)
        return angle + 2.0f * pi;
    return angle;
}
} // namespace

void GsCamera_Orbital::update()
{
    pitch = wrapOnce(pitch);
    yaw = wrapOnce(yaw);
    BcMatrix4 back = BcMatrix4::identity();
    back.setTranslation({0.0f, 0.0f, -distance});
    BcMatrix4 rotateX = BcMatrix4::identity();
    rotateX.setRotationX(pitch);
    BcMatrix4 rotateY = BcMatrix4::identity();
    rotateY.setRotationY(yaw);
    BcMatrix4 toTarget = BcMatrix4::identity();
    toTarget.setTranslation(targetPoint);
    // Order counts: the step back comes before the turns, so they swing it around the origin, and
    // the target's position is added last.
    BcMatrix4 rotation = rotateX.multiply(rotateY);
    BcMatrix4 placed = back.multiply(rotation);
    m_viewMatrix = placed.multiply(toTarget);
}

void GsCamera_Orbital::OutputDebuggingInfo() const
{
    for (int row = 0; row < 4; ++row)
    {
        const BcVector4& r = m_viewMatrix[row];
        logMessage("GsCamera_Orbital::OutputDebuggingInfo() %d: %f %f %f %f\n", row, r.x, r.y,
                   r.z, r.w);
    }
}
