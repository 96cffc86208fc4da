#include "objects/GsCameraObject.h"

#include "base/BcVariant.h"
#include "objects/GsActiveCamera.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZoneTrackingManager.h"

#include <algorithm>

std::vector<GsCameraObject*> GsCameraObject::s_cameras;
int32_t GsCameraObject::s_currentIndex = 0;
GsActiveCamera* GsCameraObject::s_activeCamera = nullptr;

GsCameraObject::GsCameraObject(const BcString& name)
    : GsZoneObject(name, &m_cameraTransform, 0, 1)
{
    // The transform is a member: tracking starts once it exists.
    GsZoneTrackingManager::instance()->add(this);
    GsWorldObjectManager::instance()->add(this);
    s_cameras.push_back(this);
}

GsCameraObject::~GsCameraObject()
{
    GsZoneTrackingManager::instance()->remove(this);
    GsWorldObjectManager::instance()->remove(this);
    const auto found = std::find(s_cameras.begin(), s_cameras.end(), this);
    if (found != s_cameras.end())
        s_cameras.erase(found);
    if (s_currentIndex >= static_cast<int32_t>(s_cameras.size()))
        s_currentIndex = 0;
    // "activecamera" must not keep a transform that dies with this object.
    if (s_activeCamera && s_activeCamera->transform() == &m_cameraTransform)
        s_activeCamera->follow(currentCamera() ? currentCamera()->transform() : nullptr);
}

BcVariant GsCameraObject::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().active)
    {
        BcVariant answer;
        answer.setFloat(isCurrent() ? 1.0f : 0.0f);
        return answer;
    }
    return GsZoneObject::getProperty(property, text);
}

bool GsCameraObject::setCurrentByName(const BcPooledString& nameId)
{
    for (size_t i = 0; i < s_cameras.size(); ++i)
        if (s_cameras[i]->nameId() == nameId)
        {
            s_currentIndex = static_cast<int32_t>(i);
            if (s_activeCamera)
                s_activeCamera->follow(s_cameras[i]->transform());
            return true;
        }
    return false;
}

GsCameraObject* GsCameraObject::currentCamera()
{
    if (s_currentIndex < 0 || s_currentIndex >= static_cast<int32_t>(s_cameras.size()))
        return nullptr;
    return s_cameras[static_cast<size_t>(s_currentIndex)];
}

GsCameraObject* currentCameraObject()
{
    return GsCameraObject::currentCamera();
}
