#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"

#include <cstdint>

class GsFlashMenu;
class GsFlashMovie;
class PartyGameState;
class StringTable;

// The pause of a running party game, a child of the play state. Game time stands still while
// it runs, so the dart movies, the HUD and the end-of-visit wait stand still too; the pause
// background "PauseBG" and the two menu panels run on the wall clock. It runs the pause menu
// (resume, rules, quit) and the rules page as its own children, one after the other, until the
// player resumes or quits; a quit ends the party game through the play state. The background
// plays in from its start and then holds at "base_stop"; the rules page holds it at
// "rules_stop" while it shows, where the background has the backdrop the rules print on.
class PartyPauseState : public BcState
{
    BC_DECLARE_CLASS(PartyPauseState, BcState)

public:
    // What the menus chose, read when the menu child finishes.
    enum MenuChoice : int32_t
    {
        kReopenMenu = 0,
        kShowRules = 1,
        kResume = 2,
        kQuit = 3,
    };

    // The background's labels: the end of its intro, and where it holds under the pause menu
    // and under the rules page.
    static constexpr const char* kIntroEndLabel = "bg_loop";
    static constexpr const char* kMenuHoldLabel = "base_stop";
    static constexpr const char* kRulesHoldLabel = "rules_stop";

    PartyPauseState();

    // Holds the background at `label` (once its intro has played): kMenuHoldLabel or
    // kRulesHoldLabel.
    void holdBackgroundAt(const char* label);

    // The party game the paused play state belongs to (the parent's parent); null before
    // the first update or outside a party game.
    PartyGameState* partyGame() const { return m_partyGame; }
    // The top state's "Menu_3" (pause menu) and "Menu_1" (rules page); null without it.
    GsFlashMenu* menuPanel() const { return m_menuPanel; }
    GsFlashMenu* rulesPanel() const { return m_rulesPanel; }
    // The top state's "PauseBG"; null without it.
    GsFlashMovie* background() const { return m_background; }
    const StringTable* menuTable() const { return m_menuTable; }

    void setMenuChoice(int32_t choice) { m_menuChoice = choice; }
    int32_t menuChoice() const { return m_menuChoice; }
    int32_t quitChosen() const { return m_quitChosen; }
    int32_t resumeChosen() const { return m_resumeChosen; }

protected:
    void onFirstUpdate() override;
    void onFirstRunningUpdate() override;
    int32_t run() override;
    void onChildFinished(BcState* child, int32_t slotKind) override;
    void onLeaveStart() override;
    int32_t leaveStep() override;
    // Also when the pause is torn down with the game: game time must not stay frozen.
    void onRelease() override;

private:
    void setPanelsRealTime(bool realTime);

    GsFlashMenu* m_menuPanel = nullptr;
    GsFlashMenu* m_rulesPanel = nullptr;
    GsFlashMovie* m_background = nullptr;
    int32_t m_menuChoice = kReopenMenu;
    BcPooledString m_pauseAction;
    PartyGameState* m_partyGame = nullptr;
    int32_t m_quitChosen = 0;
    int32_t m_resumeChosen = 0;
    const StringTable* m_menuTable = nullptr;
};
