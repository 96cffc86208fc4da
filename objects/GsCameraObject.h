#pragma once

#include "base/BcPooledString.h"
#include "base/BcVector3.h"
#include "objects/GsViewAnimation.h"
#include "world/GsTransform.h"
#include "world/GsZoneObject.h"

#include <cstdint>
#include <vector>

class BcMatrix4;
class GsActiveCamera;
class GsMessage;

// A scripted camera of the level with its own transform, animated field of view and aspect,
// smoothing and sway. Every camera object is kept in a list with a current index; the
// "activecamera" object follows the current one. While the current camera object is busy
// with messages it drives the view; idle, it takes the view back from the camera manager and
// restores its defaults, handing the current slot back to "camera". The zone of a camera is
// probed from far above and rechecked after small moves.
class GsCameraObject : public GsZoneObject
{
    BC_DECLARE_CLASS(GsCameraObject, GsZoneObject)

public:
    static constexpr uint32_t kTrack = 0x4;         // the manager's controller keeps the view
    static constexpr uint32_t kSmoothPosition = 0x8;
    static constexpr uint32_t kSmoothLookAt = 0x10;
    static constexpr uint32_t kSwayPosition = 0x20;
    static constexpr uint32_t kSwayLookAt = 0x40;   // stored; the view does not use it

    explicit GsCameraObject(const BcString& name);
    ~GsCameraObject() override;

    // "lookat", "fov", "aspect", "viewport", "trackcamera", "smoothpos", "smoothlookat",
    // "swaypos", "swaylookat"; other words go to the world object.
    void handleMessage() override;
    // Once a frame: animates while busy, restores its defaults while idle, and exchanges the
    // view with the display camera when current.
    void frameUpdate() override;
    // "active": 1 while this is the current camera object.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    float zoneProbeDepth() const override { return 6000.0f; }
    float zoneRecheckDistance() const override { return 0.1f; }

    // Defaults back (view animations, flags, rates, sway, look point; the look-at name stays);
    // a current camera object other than "camera" gives the current slot back to "camera".
    void resetView();

    // The first camera object of that name becomes current and lends "activecamera" its
    // transform; false (nothing changes) when no camera object has the name.
    static bool setCurrentByName(const BcPooledString& nameId);
    // The camera object at the current index, or null when there is none.
    static GsCameraObject* currentCamera();
    bool isCurrent() const { return currentCamera() == this; }

    static const std::vector<GsCameraObject*>& cameras() { return s_cameras; }
    static int32_t currentIndex() { return s_currentIndex; }
    static GsActiveCamera* activeCamera() { return s_activeCamera; }

    // Moves `current` toward `target` in steps of 1 ms, as many as this frame's game step
    // holds (a step of d seconds takes ceil(d / 0.001) steps), each by rate x the remainder.
    static void smoothTowards(BcVector3& current, const BcVector3& target, float rate);

    // The projection worked out by the last busy frame: field of view in degrees, width over
    // height, and the near and far distances of the current zone. The display camera takes
    // it in every frame in which this camera object drives the view.
    float fieldOfView() const { return m_projectionFieldOfView; }
    float aspect() const { return m_projectionAspect; }
    float nearDistance() const { return m_projectionNear; }
    float farDistance() const { return m_projectionFar; }

    const GsViewAnimation& fieldOfViewAnimation() const { return m_fieldOfView; }
    const GsViewAnimation& aspectAnimation() const { return m_aspect; }
    const GsViewAnimation& viewportAnimation() const { return m_viewport; }
    const BcPooledString& lookAtName() const { return m_lookAtName; }
    const BcVector3& lookPoint() const { return m_lookPoint; }
    float positionRate() const { return m_positionRate; }
    float lookAtRate() const { return m_lookAtRate; }
    float swayPositionFrequency() const { return m_swayPositionFrequency; }
    float swayPositionAmplitude() const { return m_swayPositionAmplitude; }
    float swayLookAtFrequency() const { return m_swayLookAtFrequency; }
    float swayLookAtAmplitude() const { return m_swayLookAtAmplitude; }

    uint32_t flags = 0;

private:
    friend class GsActiveCamera;

    // The steps of a busy frame, in this order.
    void updateProjection();
    void followPath();
    void updateLookAt();
    void swayPosition();
    // Takes back the sway offset the last busy frame added, so that sway never piles up.
    void removeSway();
    // The transform takes the matrix's eye position and euler angles.
    void readMatrix(const BcMatrix4& matrix);
    // The same for a placement from elsewhere (the view), which holds none of this sway.
    void takeMatrix(const BcMatrix4& matrix);
    // Rebuilds the matrix and reads rotation and position back from it.
    void normalise();
    // "smoothpos" / "smoothlookat": the flag, and with exactly two arguments the rate 1 / n.
    void setSmoothing(const GsMessage& message, uint32_t flag, float& rate);
    // "swaypos" / "swaylookat": the flag, then frequency and amplitude when given.
    void setSway(const GsMessage& message, uint32_t flag, float& frequency,
                 float& amplitude);

    GsViewAnimation m_fieldOfView;
    GsViewAnimation m_aspect;
    GsViewAnimation m_viewport;
    BcPooledString m_lookAtName;
    BcPooledString m_defaultNameId;
    float m_positionRate = 0.01f;
    float m_lookAtRate = 0.01f;
    BcVector3 m_lookPoint{0.0f, 0.0f, 0.0f};
    float m_swayPositionFrequency = 0.001f;
    float m_swayPositionAmplitude = 5.0f;
    float m_swayLookAtFrequency = 0.001f;
    float m_swayLookAtAmplitude = 5.0f;
    BcVector3 m_swayOffset{0.0f, 0.0f, 0.0f};
    float m_projectionFieldOfView = 70.0f;
    float m_projectionAspect = 1.333f;
    float m_projectionNear = 6.0f;
    float m_projectionFar = 80000.0f;
    GsTransform m_cameraTransform;

    static std::vector<GsCameraObject*> s_cameras;
    static int32_t s_currentIndex;
    static GsActiveCamera* s_activeCamera;
};

// The element of the camera-object list at the current index, or null.
GsCameraObject* currentCameraObject();
