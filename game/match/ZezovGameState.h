#pragma once

#include "base/BcState.h"

#include <cstdint>
#include <memory>

class Dartboard;
class MatchCameraSet;
class ZezovPlayer;

// One match of darts between two players. So far it holds what the throwers, darts and
// cameras reach through it: the board, the players, the camera set and whose visit it is.
// The match's own flow (walk-on, play, result) joins it later.
class ZezovGameState : public BcState
{
public:
    ZezovGameState();
    ~ZezovGameState() override;

    // Owned.
    Dartboard* board = nullptr;
    // World objects, released by the object registry with the level (as their darts are).
    ZezovPlayer* players[2] = {nullptr, nullptr};
    // Owned.
    MatchCameraSet* cameras = nullptr;
    // Index of the player whose visit it is.
    int32_t currentPlayer = 0;

    // The player whose visit it is, or null.
    ZezovPlayer* current() const;

protected:
    int32_t run() override { return 0; }
};
