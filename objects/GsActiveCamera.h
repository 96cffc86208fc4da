#pragma once

#include "world/GsWorldObject.h"

// The world object "activecamera": its transform is the current camera object's, so that
// scripts address the current camera by one name. It is never updated.
class GsActiveCamera : public GsWorldObject
{
    BC_DECLARE_CLASS(GsActiveCamera, GsWorldObject)

public:
    GsActiveCamera();
    ~GsActiveCamera() override;

    // Follows another camera object's transform.
    void follow(GsTransform* transform) { m_transform = transform; }
};
