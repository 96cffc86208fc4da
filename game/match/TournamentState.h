#pragma once

#include "base/BcState.h"

#include <cstdint>

class GsFlashMovie;
class StringTable;
class Tournament;
class ZezovTopState;

// Runs the tournament mode on the top state's tournament record: before each round the round
// screen (play, save or quit), then a 12-frame countdown under the loading screen and the
// match, until a round has a result; then the result screen. The venue is chosen once, by
// the tournament's type. The match plays on the top state's current match, a copy of the
// record made before each match and copied back once the match has finished. Finishing
// makes the top state start a fresh front end. Main thread only.
class TournamentState : public BcState
{
    BC_DECLARE_CLASS(TournamentState, BcState)

public:
    enum Stage : int32_t
    {
        kRoundScreenDue = 0,
        kRoundScreenShown = 1,
        kCountingDown = 2,
        kResultScreenDue = 3,
        kResultScreenShown = 4,
    };
    static constexpr int32_t kCountdownFrames = 12;

    TournamentState();
    ~TournamentState() override;

    // Ends the tournament without its result screen (a confirmed quit on the round screen).
    void quit() { stage = kResultScreenShown; }

    // The venue level of a tournament type 0..4; `draw` 1..3 picks one of the three venues
    // for type 1. Any other type plays in the first venue.
    static const char* venueFor(int32_t type, int32_t draw);
    // Loads the venue into the top state's level unless it is loaded already (names compared
    // without regard to case).
    static void loadVenue(ZezovTopState& top, const char* venue);
    // Profile 0 becomes the human: roster entry 0's model and texts.
    static void prepareHuman(ZezovTopState& top);
    // Profile 1 becomes the computer opponent with roster number `opponent` (1..10).
    static void prepareOpponent(ZezovTopState& top, int32_t opponent);
    // Both profiles' statistics back to zero.
    static void clearStatistics(ZezovTopState& top);
    // Roster list 0..5's entry, empty when the list does not hold it.
    static const char* rosterText(const ZezovTopState& top, int32_t list, int32_t entry);
    // The top state's panel of that name, or null.
    static GsFlashMovie* panel(const ZezovTopState& top, const char* name);

    // The top state's "Menu_Tournament_BG".
    GsFlashMovie* background = nullptr;
    StringTable* texts = nullptr; // "ZezovGame"
    int32_t stage = kRoundScreenDue;
    int32_t countdown = 0;

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    int32_t run() override;
    void render() override;
    // The level goes on being drawn while leaving: the panels of the screens that close
    // with it advance only when drawn, and those screens wait for them to end.
    void renderLeaving() override;
    void onChildFinished(BcState* child, int32_t slotKind) override;
    void onLeaveStart() override;
    int32_t leaveStep() override;

private:
    // The record being played: the top state's tournament record.
    static Tournament* record();
    void playBackground();
    void stopBackground();
};
