#pragma once

#include "tools/VenueWriter.h"

#include <array>
#include <string>
#include <vector>

namespace content
{

class ContentOutput;

// The three venue levels a match is played in: a hall with a stage, a back wall, the board
// hanging on it (its face drawn by ContentBoard), the oche, stage lights, a haze emitter
// and a dispatch script that brings the stage up, and the named camera points the match
// views look from. The venues share their layout and differ in colours and lights.
class ContentVenues
{
public:
    // The level names, in the order the game lists its venues.
    static constexpr const char* kNames[] = {"Environment1v2", "Environment2", "Environment3"};
    // The camera points every venue defines: the fourteen of the match views, then the
    // neutral point the game's menus switch to.
    static constexpr const char* kCameraNames[] = {
        "BoardCamHuman@z1", "BoardCamCPU@z1",    "BoardCamCPUHigh@z1", "PlayerCam@z1",
        "StageCam@z1",      "BoardCamDouble@z1", "CollectCam@z1",      "CollectCam2@z1",
        "CollectCam3@z1",   "ReplayCam1@z1",     "ReplayCam2@z1",      "ReplayCam3@z1",
        "GameOverCam@z1",   "OutsideCam@z1",     "NULLCam@z1"};
    // Where a camera point looks: the point on the board face, the player at the oche or
    // the stage, for the tests that check each view.
    struct CameraAim
    {
        const char* name;
        std::array<float, 3> eye;
        std::array<float, 3> target;
        float fieldOfView; // degrees, vertical
    };
    static const std::vector<CameraAim>& cameraAims();
    // The distance of the oche's front edge from the board face along z.
    static constexpr float kOcheDistance = 237.0f;

    // The euler angles (x up, y round, no roll) that turn a camera at `eye` to look at
    // `target`: the camera looks along its matrix's third row.
    static std::array<float, 3> lookAt(const std::array<float, 3>& eye,
                                       const std::array<float, 3>& target);

    // The venue generator's options for venue `index` (0-2).
    static tools::VenueOptions options(int index);
    static void write(ContentOutput& out);
};

} // namespace content
