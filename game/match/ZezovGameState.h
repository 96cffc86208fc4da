#pragma once

#include "base/BcState.h"
#include "game/match/ZezovHud.h"

#include <cstdint>
#include <memory>

class Announcer;
class Commentator;
class Dartboard;
class GsBitmap;
class GsFlashMovie;
class MatchCameraSet;
class PlayerProfile;
class ZezovPlayer;

// One match of darts between two players. It holds what the players, throwers, darts,
// cameras and the play state reach through it (the board, the players, the camera set, the
// HUD, the caller, the commentator, whose visit it is) and runs the match's children one
// after another: the walk-ons, the play and the result. It finishes when the result screen has
// finished; its parent then reads the result from the match record.
class ZezovGameState : public BcState
{
public:
    ZezovGameState();
    ~ZezovGameState() override;

    // 1 once the result screen has finished.
    int32_t finished = 0;
    // Owned.
    Dartboard* board = nullptr;
    // World objects, released by the object registry with the level (as their darts are).
    ZezovPlayer* players[2] = {nullptr, nullptr};
    // Owned.
    MatchCameraSet* cameras = nullptr;
    // Index of the player whose visit it is.
    int32_t currentPlayer = 0;
    ZezovHud hud;
    // Pending children: each is created once its predecessor has finished.
    int32_t startIntro = 1;
    int32_t startPlay = 1;
    int32_t startOver = 1;
    // Owned.
    Announcer* announcer = nullptr;
    // Owned; made by the build.
    Commentator* commentator = nullptr;
    // The two sides' profiles, whose statistics the match adds to; not owned, may be null.
    // The top state's two profiles when there is a top state.
    PlayerProfile* profiles[2] = {nullptr, nullptr};
    // 1 while the play state is paused.
    int32_t paused = 0;
    // The replay's blinking mark; belongs to the match's resource level (null until loaded).
    GsBitmap* replayShader = nullptr;
    // The result screen's statistics movie; owned.
    GsFlashMovie* statsMovie = nullptr;
    // 1 when the opponent is the computer, 2 when both sides are human (the top state's
    // choice when there is a top state).
    int32_t humanPlayers = 1;
    // The suggested finish of every score 0..kHighestCheckout, as the commentator judges
    // the match situation by it.
    static constexpr int32_t kRouteCount = ZezovHud::kHighestCheckout + 1;
    int32_t checkoutRoutes[kRouteCount][3] = {};
    // 1 once the match has been put together: the first update builds it unless it was
    // assembled by hand already (as tests do).
    int32_t built = 0;

    // The player whose visit it is, or null.
    ZezovPlayer* current() const;
    // The profile of side 0 or 1, or null.
    PlayerProfile* profile(int32_t side) const;
    // The visit passes to the other player: the current one's visit is cleared.
    void nextPlayer();

protected:
    // The build: board, caller, players, cameras, HUD and the match's resources.
    void onFirstUpdate() override;
    // Waits for the sound loads, then takes the loading screen away.
    int32_t enter() override;
    void preUpdate() override;
    void render() override;
    // The match stays drawn while its children close their panels.
    void renderLeaving() override;
    int32_t leaveStep() override;
    int32_t run() override;
    void onChildFinished(BcState* child, int32_t slotKind) override;

private:
    // Stand in for missing profiles so that a match always has two sides.
    PlayerProfile& sideProfile(int32_t side);
    // The name the score panel shows for a side: its profile's second name, else the key.
    static const BcString& hudName(const PlayerProfile& profile, const ZezovPlayer& player);
    std::unique_ptr<PlayerProfile> m_fallbackProfiles[2];
    // 1 while the resource level pushed by the build is open.
    int32_t m_levelPushed = 0;
};
