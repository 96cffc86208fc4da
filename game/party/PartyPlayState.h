#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"

#include <cstdint>

class PartyGameState;
class PartyPlayer;

// One party game from the first dart to the winner: the child of the party game that drives
// its players through a phase machine. An optional first round (every player one dart, to
// find who starts or, in killer, to choose the numbers), then turn after turn of aim,
// flight, landing and scoring with the 500 ms end-of-visit pause, and the HUD popups shown
// and waited for between the steps. It keeps the side panel up to date, draws the target
// highlight and the crosshair, and opens the pause on "Pause". Main thread only.
class PartyPlayState : public BcState
{
    BC_DECLARE_CLASS(PartyPlayState, BcState)

public:
    enum Phase : int32_t
    {
        kBeginGame = 1,
        kFirstRound = 2,
        kStartGame = 3,
        kAim = 4,
        kFlight = 5,
        kVisitWait = 6,
        kIdle = 7, // never entered
        kInningsChange = 9,
        kPopups = 10,
        kQuit = 11,
    };
    // Steps of the first round.
    enum OrderStep : int32_t
    {
        kOrderAim = 4,
        kOrderFlight = 5,
        kOrderWait = 6,
    };

    PartyPlayState();

    // The player quit from the pause: the party game ends without asking for another game.
    void quitGame();

    int32_t phase() const { return m_phase; }
    int32_t phaseAfterPopups() const { return m_phaseAfterPopups; }
    int32_t orderStep() const { return m_orderStep; }
    int32_t highlightTargets() const { return m_highlightTargets; }
    uint32_t displayBits() const { return m_displayBits; }
    uint32_t knockoutBar() const { return m_knockoutBar; }
    int32_t inningsLeft() const { return m_inningsLeft; }
    // A player's distance from the centre in the first round, and killer's chosen number
    // (-1 before it is chosen); 0 and -1 outside 0..3.
    float orderDistance(int32_t index) const;
    int32_t killerNumber(int32_t index) const;
    // The rule's result code for the last dart scored (0 before the first).
    int32_t lastResult() const { return m_lastResult; }
    PartyGameState* partyGame() const { return m_partyGame; }

    // Copies every player's state into the side panel.
    void updateBoardDisplay();

protected:
    void onFirstUpdate() override;
    int32_t run() override;
    void render() override;

private:
    static constexpr int32_t kMaxPlayers = 4;
    static constexpr int32_t kInnings = 2;

    // One frame's work of the phase; 1 when the game is over.
    int32_t runPhase(PartyPlayer& player);
    void beginGame();
    void resetAll();
    void orderRoundStep(PartyPlayer& player);
    void finishOrderRound();
    void startGame();
    void aimStep(PartyPlayer& player, bool refillVictims);
    int32_t flightStep(PartyPlayer& player);
    int32_t visitWaitStep(PartyPlayer& player);
    void inningsChangeStep();
    void popupsStep();
    void showPopupsThen(int32_t phase);

    // Scores the dart that has just landed and decides what comes next: 1 when the game is
    // over, else 0.
    int32_t scoreDart(PartyPlayer& player);
    int32_t cricketDart(PartyPlayer& player);
    int32_t killerDart(PartyPlayer& player, int32_t result);
    int32_t knockoutDart(PartyPlayer& player, int32_t result);
    int32_t oddManInDart(PartyPlayer& player);
    // The visit goes on with the next dart, or ends with the end-of-visit pause after its
    // third; either after the pending popups.
    void endOfDart(PartyPlayer& player);
    // Declares the winner and fills the side panel a last time; 1.
    int32_t finishGame(int32_t winner);

    // The side whose players bat (0: players 1 and 3), the others bowl; players 3 and 4 only
    // while more than two players are in.
    void setSides(int32_t battingSide);
    // Lets a HUD item told to hold at its stop frame play on.
    void releaseHud(int32_t item);
    void refillVictims(PartyPlayer& killer);
    void showAndQueue(int32_t item, int32_t onlyIfIdle);
    void playPartySound(const char* sound);
    bool isCricket() const;
    int32_t mode() const;

    int32_t m_phase = kBeginGame;
    int32_t m_phaseAfterPopups = 0;
    int32_t m_orderStep = kOrderAim;
    PartyGameState* m_partyGame = nullptr;
    int32_t m_highlightTargets = 0;
    uint32_t m_displayBits = 0;
    uint32_t m_knockoutBar = 0;
    float m_orderDistance[kMaxPlayers] = {};
    int32_t m_killerNumbers[kMaxPlayers] = {-1, -1, -1, -1};
    BcPooledString m_pauseAction;
    int32_t m_inningsLeft = kInnings;
    int32_t m_lastResult = 0;
    bool m_popupPending = false; // the dart being scored queued popups to wait for
};
