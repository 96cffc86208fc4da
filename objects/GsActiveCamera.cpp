/*
 * Registers itself as the camera objects' active camera and starts on the current camera's
 * transform, if one exists.
 */
#include "objects/GsActiveCamera.h"

#include "objects/GsCameraObject.h"
#include "world/GsMessageTargetRegistry.h"

GsActiveCamera::GsActiveCamera() : GsWorldObject("activecamera", &m_ownTransform)
{
    if (GsCameraObject* current = currentCameraObject())
        follow(current->transform());
    GsCameraObject::s_activeCamera = this;
    GsMessageTargetRegistry::instance()->remove(this);
}

GsActiveCamera::~GsActiveCamera()
{
    // A newer instance may have taken the pointer; leave that one registered.
    if (GsCameraObject::s_activeCamera == this)
        GsCameraObject::s_activeCamera = nullptr;
}
