#pragma once

#include "base/BcPooledString.h"

#include <array>
#include <cstdint>
#include <vector>

class MatchCamera;
class ZezovGameState;

// The views of a match and the names of the venue's camera points they are placed at.
// View 0 splits the screen (board on the left, player on the right); views 1 to 3 fill it
// (stage, collecting the darts, outside).
class MatchCameraSet
{
public:
    static constexpr int32_t kViewCount = 4;
    static constexpr int32_t kNameSlots = 16;

    explicit MatchCameraSet(ZezovGameState* match);
    ~MatchCameraSet();
    MatchCameraSet(const MatchCameraSet&) = delete;
    MatchCameraSet& operator=(const MatchCameraSet&) = delete;

    // Places camera i of the view at the named camera point of the level: the point's
    // rotation (its roll first) and position, its field of view in degrees, the viewport's
    // aspect, near plane 0.2 and the point's range as far plane. A name the level lacks is
    // reported once as a missing camera point and leaves the camera where it was.
    void selectCamera(int32_t view, int32_t i, const char* name);
    void selectCamera(int32_t view, int32_t i, const BcPooledString& name);

    // The view of that index, or null.
    MatchCamera* view(int32_t index) const;

    ZezovGameState* match;
    // Index of the view being drawn.
    int32_t currentView = 1;
    std::vector<MatchCamera*> views;
    // The camera names in slot order; the last two slots stay empty.
    std::array<BcPooledString, kNameSlots> cameraNames;
    BcPooledString left;
    BcPooledString right;
};
