#pragma once

#include "base/BcObject.h"
#include "base/BcPooledString.h"
#include "render/RcViewport.h"
#include "scene/GsCamera.h"

#include <cstdint>
#include <vector>

class AnimationPlayer;
class MatchCameraSet;

// One view of the match: the level drawn through one or more cameras, each into its own
// part of the screen, or through a camera path while one plays.
class MatchCamera : public BcObject
{
    BC_DECLARE_CLASS(MatchCamera, BcObject)

public:
    MatchCamera(int32_t type, MatchCameraSet* set);
    ~MatchCamera() override;
    MatchCamera(const MatchCamera&) = delete;
    MatchCamera& operator=(const MatchCamera&) = delete;

    // Appends a viewport given in pixels of the 640 x 480 screen and a camera for it;
    // returns the viewport's width over its height in pixels.
    float addViewport(float left, float top, float right, float bottom);

    // The view follows the path player (not owned) until the path ends or is cleared.
    void setPathPlayer(AnimationPlayer* player) { m_pathPlayer = player; }
    void clearPathPlayer() { m_pathPlayer = nullptr; }
    AnimationPlayer* pathPlayer() const { return m_pathPlayer; }

    // Once a frame before drawing: starts, advances or drops the path player; camera 0
    // takes the path's pose.
    void updatePath();
    // Draws the current level once per camera into its viewport, then gives the display
    // its previous camera back.
    void render();

    int32_t type;
    MatchCameraSet* set;
    std::vector<GsCamera> cameras;
    std::vector<RcViewport> viewports;
    // The camera point each camera was last placed at (empty before the first).
    std::vector<BcPooledString> pointNames;

private:
    AnimationPlayer* m_pathPlayer = nullptr;
};
