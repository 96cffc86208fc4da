#pragma once

#include "base/BcPooledString.h"
#include "world/GsTransform.h"
#include "world/GsZoneObject.h"

#include <cstdint>
#include <vector>

class GsActiveCamera;

// A scripted camera of the level with its own transform. Every camera object is kept in a
// list with a current index; the "activecamera" object follows the current one. The zone
// of a camera is probed from far above and rechecked after small moves.
class GsCameraObject : public GsZoneObject
{
    BC_DECLARE_CLASS(GsCameraObject, GsZoneObject)

public:
    explicit GsCameraObject(const BcString& name);
    ~GsCameraObject() override;

    // "active": 1 while this is the current camera object.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    float zoneProbeDepth() const override { return 6000.0f; }
    float zoneRecheckDistance() const override { return 0.1f; }

    // The first camera object of that name becomes current and lends "activecamera" its
    // transform; false (nothing changes) when no camera object has the name.
    static bool setCurrentByName(const BcPooledString& nameId);
    // The camera object at the current index, or null when there is none.
    static GsCameraObject* currentCamera();
    bool isCurrent() const { return currentCamera() == this; }

    static const std::vector<GsCameraObject*>& cameras() { return s_cameras; }
    static int32_t currentIndex() { return s_currentIndex; }
    static GsActiveCamera* activeCamera() { return s_activeCamera; }

    // kTrack: the camera manager's controller keeps the view even while this camera is busy.
    static constexpr uint32_t kTrack = 0x4;
    uint32_t flags = 0;

private:
    friend class GsActiveCamera;

    GsTransform m_cameraTransform;

    static std::vector<GsCameraObject*> s_cameras;
    static int32_t s_currentIndex;
    static GsActiveCamera* s_activeCamera;
};

// The element of the camera-object list at the current index, or null.
GsCameraObject* currentCameraObject();
