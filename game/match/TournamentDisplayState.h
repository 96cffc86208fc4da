#pragma once

#include "game/match/TournamentScreenState.h"
#include "scene/GsSprite.h"

#include <cstdint>

class StringTable;
class Tournament;

// The round screen shown before each match of a tournament or a career event: the record's
// and the round's titles, both players' names and portraits and the round's format over the
// top state's "menu_tournament_imformation" panel. In a tournament its options are play, save
// and quit (a yes/no question first); in a career, play and back to the ranking table.
// Finishing means play, or a quit or a return to the table its parent was told about. Main
// thread only.
class TournamentDisplayState : public TournamentScreenState
{
    BC_DECLARE_CLASS(TournamentDisplayState, TournamentScreenState)

public:
    // "ZezovGame" items.
    static constexpr uint32_t kPlayItem = 6;
    static constexpr uint32_t kSaveItem = 8;
    static constexpr uint32_t kQuitItem = 10;
    static constexpr uint32_t kTableItem = 12;
    static constexpr uint32_t kFirstToItem = 39;
    static constexpr uint32_t kSetsItem = 35;
    static constexpr uint32_t kLegsItem = 37;
    static constexpr uint32_t kLegsASetItem = 38;
    static constexpr uint32_t kDoubleInItem = 40;
    static constexpr uint32_t kDoubleInRuleItem = 41;
    // "Menu" item of the quit question.
    static constexpr uint32_t kQuitQuestionItem = 179;
    static constexpr float kPortraitSize = 110.0f;

    // `record` (not owned) must outlive the screen.
    explicit TournamentDisplayState(Tournament* record);
    ~TournamentDisplayState() override;

    GsSprite portrait;
    // Written by the quit question: 1 quits.
    int32_t quitAnswer = 0;
    StringTable* texts = nullptr; // "ZezovGame"

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    void setupTexts() override;
    int32_t run() override;
    int32_t leaveStep() override;
    void render() override;

private:
    // True in a tournament, false in a career.
    static bool tournamentMode();
    // The roster entry whose portrait shows on `side`: 0 the human's, 1 the opponent's.
    int32_t portraitEntry(int side) const;
    // Roster list 0's entry, or "none".
    static const char* rosterName(int32_t entry);
    void drawRound();
};
