#pragma once

#include "base/BcMatrix4.h"
#include "base/BcSingletonObject.h"
#include "world/GsCollidable.h"

#include <cstdint>
#include <memory>
#include <vector>

class GsCameraController;
class GsCollisionVolume;
class GsSphereCollisionShape;
class GsWorldObject;

// Owns the camera controllers (0 tracking, 1 the static camera, 2 orbital) and hands the
// current one's matrix and zoom to the display camera each frame. Its collision sphere keeps
// a following eye out of walls.
class GsCameraManager : public BcSingletonObject<GsCameraManager>, public GsCollidable
{
    BC_DECLARE_CLASS(GsCameraManager, BcSingletonObject<GsCameraManager>)

public:
    static constexpr float kAspect = 1.3333334f;
    // Near and far distances while no zone is current.
    static constexpr float kDefaultNear = 6.0f;
    static constexpr float kDefaultFar = 80000.0f;

    GsCameraManager();
    ~GsCameraManager() override;

    using BcSingletonObject<GsCameraManager>::instance;
    using BcSingletonObject<GsCameraManager>::hasInstance;
    using BcSingletonObject<GsCameraManager>::destroyInstance;

    // Rebuilds the tracking and orbital controllers (on every level load) and makes the one
    // at the default index current; the next selectController reactivates even that one.
    void createControllers();
    // Switches to the controller at `index`; nothing for an empty entry.
    void selectController(int32_t index);
    // Once per rendered frame: the current controller drives the view unless a busy
    // camera object does.
    void update();
    // Steps the current controller and applies its matrix, shaken by any screen wobble.
    void applyController();
    // The display camera takes M and the current controller's zoom x 60 degrees at 4:3.
    void applyView(const BcMatrix4& matrix);
    // The eye position to use on the way from `from` to `to`, kept out of walls.
    BcVector3 resolveCollision(const BcVector3& from, const BcVector3& to);

    GsCameraController* currentController() const { return m_current; }
    GsCameraController* controller(int32_t index) const;
    GsWorldObject* targetObject() const { return m_target; }
    void setTargetObject(GsWorldObject* target) { m_target = target; }
    int32_t forceReselect() const { return m_forceReselect; }
    float collisionRadius() const;

    int32_t defaultControllerIndex = 0;
    int32_t override = 0;

    // The view distances of the current zone: far = its far distance, near = far x 0.0000125
    // x 6 (80000 gives 6); without a level or a current zone near 6 and far 80000.
    static void zoneViewDistances(float& nearDistance, float& farDistance);

    // The matrix last handed to the display camera.
    static BcMatrix4& lastCameraMatrix();

private:
    GsCameraController* m_current = nullptr;
    GsWorldObject* m_target = nullptr;
    BcMatrix4 m_viewMatrix = BcMatrix4::identity();
    std::unique_ptr<GsSphereCollisionShape> m_sphere;
    std::unique_ptr<GsCollisionVolume> m_volume;
    std::vector<GsCameraController*> m_controllers;
    int32_t m_forceReselect = 0;
};
