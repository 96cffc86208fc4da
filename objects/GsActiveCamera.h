#pragma once

#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

// The world object "activecamera": its transform is the current camera object's, so that
// scripts address the current camera by one name. It is never updated. With no camera object
// left it rests on a transform of its own.
class GsActiveCamera : public GsWorldObject
{
    BC_DECLARE_CLASS(GsActiveCamera, GsWorldObject)

public:
    GsActiveCamera();
    ~GsActiveCamera() override;

    // Follows a camera object's transform; null means its own.
    void follow(GsTransform* transform) { m_transform = transform ? transform : &m_ownTransform; }

private:
    GsTransform m_ownTransform;
};
