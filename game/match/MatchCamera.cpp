/*
 * Draws a match view through one or more cameras, each paired by index with a viewport and a point
 * name. addViewport() builds these lists, updatePath() moves camera 0 along a path before drawing,
 * and render() draws the current level once per camera. The path player and the set are borrowed:
 * neither is deleted here.
 */
#include "game/match/MatchCamera.h"

#include "base/BcDisplaySystem.h"
#include "game/match/AnimationPlayer.h"
#include "render/RcShaderManager.h"
#include "world/GsLevel.h"

namespace
{

constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;

} // namespace

MatchCamera::MatchCamera(int32_t type, MatchCameraSet* set) : type(type), set(set) {}

MatchCamera::~MatchCamera() = default;

// The three lists grow together so that one index fits them all. Positions are stored as fractions
// of the screen: 320, 0, 640, 480 gives position (0.5, 0), size (0.5, 1) and the result 320 / 480
// = 0.667. A height of zero gives 0 instead of a division by zero.
float MatchCamera::addViewport(float left, float top, float right, float bottom)
{
    RcViewport viewport;
    viewport.position = {left / kScreenWidth, top / kScreenHeight};
    viewport.size = {(right - left) / kScreenWidth, (bottom - top) / kScreenHeight};
    viewport.depthRange = {0.0f, 1.0f};
    viewports.push_back(viewport);
    cameras.emplace_back();
    pointNames.emplace_back();
    const float height = bottom - top;
    return height != 0.0f ? (right - left) / height : 0.0f;
}

void MatchCamera::updatePath()
{
    if (!m_pathPlayer)
        return;
    // The first call only starts the path at time 0 and leaves the camera's pose alone; the path's
    // pose arrives with the next call.
    if (!m_pathPlayer->started)
    {
        m_pathPlayer->started = 1;
        m_pathPlayer->time = 0.0f;
        return;
    }
    if (m_pathPlayer->isFinished())
    {
        // Dropping the pointer ends the path, and camera 0 keeps the last pose it was given.
        m_pathPlayer = nullptr;
        return;
    }
    m_pathPlayer->update();
    if (cameras.empty())
        return;
    const GsBone& bone = m_pathPlayer->bone();
    BcMatrix4 pose = BcMatrix4::identity();
    bone.rotation().toMatrix(pose);
    pose[3] = BcVector4(bone.position().x, bone.position().y, bone.position().z, 1.0f);
    cameras[0].setTransform(pose);
}

void MatchCamera::render()
{
    BcDisplaySystem* display = BcDisplaySystem::instance();
    GsCamera* previous = display->camera();
    GsLevel* level = GsLevel::current();
    RcShaderManager* shaders = RcShaderManager::instance();
    for (size_t i = 0; i < cameras.size(); ++i)
    {
        GsCamera& camera = cameras[i];
        display->setCamera(&camera);
        // A view of its own, so that this camera's viewport does not move an earlier one.
        RcShaderManager::newViewPending = 1;
        RcView* view = shaders->newView();
        view->viewport = viewports[i];
        view->projection = camera.projection();
        // The camera's transform places it in the world; the view matrix goes the other way, from
        // world to camera.
        view->view = camera.transform().inverse();
        // The level's walk culls with the camera's volume before it applies the camera:
        // build it now for this placement and viewport.
        camera.updateViewVolume();
        if (level)
            level->renderFrom(&camera);
    }
    display->setCamera(previous);
}
