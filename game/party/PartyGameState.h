#pragma once

#include "base/BcState.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "game/frontend/PartySettings.h"

#include <array>
#include <cstdint>
#include <memory>

class GsBitmap;
class GsFlashMovie;
class GsSprite;
class PartyBoardDisplay;
class PartyPlayer;

// The party-game mode: the state the top state starts for a party game. Its first update
// loads the mode's level, pictures, players, side panel, HUD movies, sounds and music; then
// it runs the games as a chain of children (intro, play, game over, "play again?") until the
// player says no or quits from the pause. It owns the players, the side panel and the HUD
// and serves the play state with the turn order, the popups, the board lookup and the winner.
// Drawing: the background (four mirrored quadrants in the x01 modes), the 512 x 512 board and
// the side panel. Main thread only.
class PartyGameState : public BcState
{
    BC_DECLARE_CLASS(PartyGameState, BcState)

public:
    static constexpr int32_t kMaxPlayers = 4;
    static constexpr int32_t kMinPlayers = 2;
    // The mode before the set-up is copied in: no party mode.
    static constexpr int32_t kNoMode = PartySettings::kModeCount;

    // Four players (two for black and white) until the set-up is copied in.
    PartyGameState();
    ~PartyGameState() override;

    // The set-up chosen in the party menus, copied in before the first update. The count
    // is kept to 2..4 and sets both the player count and the players still in.
    void setMode(int32_t mode) { m_mode = mode; }
    void setPlayerCount(int32_t count);

    int32_t mode() const { return m_mode; }
    int32_t playerCount() const { return m_playerCount; }
    int32_t playersIn() const { return m_playersIn; }
    int32_t currentPlayer() const { return m_currentPlayer; }
    // Makes player `index` the one whose turn it is; an index outside the players is ignored.
    void setCurrentPlayer(int32_t index);
    // Player `index`, or null outside 0 .. playerCount - 1 and before the players are made.
    PartyPlayer* player(int32_t index) const;

    // Makes the players 1 .. playerCount, each reset for the mode, and gives player 1 the
    // turn. Players made before are replaced.
    void createPlayers();

    // Ends the current player's visit and passes the turn on to the next player still in:
    // 1 when one was found, 0 when every player is out (the turn then stays where the
    // search stopped). Unless `quiet`, the new player's HUD item starts when it is idle.
    int32_t nextPlayer(int32_t quiet = 0);
    // Counts the players still in, keeps the count and returns it.
    int32_t countPlayersIn();
    // The lowest index of a player still in, -1 when none.
    int32_t firstPlayerIn() const;
    // That player itself, or null.
    PartyPlayer* firstPlayerInPlayer() const;

    // ---- Outcomes of the modes that the play state applies.
    // Black and white, when `finisher` has hit its tenth number: the player of players 1 and
    // 2 (index 0 or 1) with the higher score, the finisher on a tie.
    int32_t blackAndWhiteWinner(int32_t finisher) const;
    // Cricket, when the second innings closes: the side of players 2 and 4 (1) when player
    // 2's score is at least player 1's, else the side of players 1 and 3 (0).
    int32_t cricketWinningSide() const;
    // Cricket partners (players 1 and 3, 2 and 4) share their side's runs and wickets while
    // more than two players are in: player `index`'s score, or its progress, goes to its
    // partner.
    void shareRunsWithPartner(int32_t index);
    void shareWicketsWithPartner(int32_t index);

    // ---- HUD services: the 42 HUD movies, the popup queue, the winner and the quit flag.
    // An item the mode does not make is null, and every service ignores it.
    static constexpr int32_t kHudItemCount = 42;
    // The brightness of the background and the board under the pause's panels.
    static constexpr float kPausedShade = 0.45f;
    static constexpr int32_t kPopupQueueSize = 17;
    static constexpr int32_t kHudPlayer = 0; // + player index
    static constexpr int32_t kHudSide = 4;   // + cricket side (0: players 1 and 3)
    static constexpr int32_t kHudWinner = 6;
    static constexpr int32_t kHudLifeGained = 7;
    static constexpr int32_t kHudLifeLost = 8;
    static constexpr int32_t kHudKillerEliminated = 9;
    static constexpr int32_t kHudEliminated = 10;
    static constexpr int32_t kHudInningsOver = 11;
    static constexpr int32_t kHudToBat = 12;
    static constexpr int32_t kHudToBowl = 13;
    static constexpr int32_t kHudStarts = 14;
    static constexpr int32_t kHudLogo = 15;
    static constexpr int32_t kHudBonusDart = 16;
    static constexpr int32_t kHudNewKiller = 18;    // + player index
    static constexpr int32_t kHudLifeIconBase = 21; // + 3 x player index + lives (1..3)
    static constexpr int32_t kHudUsedDart = 34;     // + player index
    static constexpr int32_t kHudIndicator = 38;    // + row

    // Takes `movie` as HUD item `item`, deleting the one held before; a null movie leaves the
    // item absent. An item outside 0..41 is dropped (logged).
    void setHudItem(int32_t item, std::unique_ptr<GsFlashMovie> movie);
    // The item's movie, or null (absent or outside 0..41).
    GsFlashMovie* hudItem(int32_t item) const;
    // Starts the item from its beginning; with `onlyIfIdle` only when it is not playing.
    void showHud(int32_t item, int32_t onlyIfIdle);
    // The item's playing flag; 0 for an absent item.
    int32_t isHudPlaying(int32_t item) const;
    // Adds the item to the first free place of the popup queue; dropped when it is full.
    void queuePopup(int32_t item);
    // 1 while a queued item plays and is not holding on its stop frame; once none does, the
    // queue is emptied and the answer is 0.
    int32_t popupsPlaying();
    void clearPopups();
    int32_t queuedPopup(int32_t slot) const;
    // Keeps the winner (a player index; in the cricket modes the side, 0 or 1) and starts
    // its item and the winner item. The winner (in the cricket modes the side's first player)
    // becomes the current player, so that the side panel marks its corner as the next refresh
    // draws it; outside the cricket modes, whose side items name the side, the side panel
    // names the winner on the winner item. The winner item then holds its last frame, and a
    // cricket side's item holds at its "stop", until putAwayWinner: the end names the winner
    // for as long as it waits.
    void declareWinner(int32_t index);
    int32_t winner() const { return m_winner; }
    // Stops the winner item and the sides' items; done as the game over ends, so that the
    // question and a game played again show neither.
    void putAwayWinner();
    // The player quit from the pause: the party game ends without asking for another game.
    void setQuit() { m_quit = 1; }
    int32_t quit() const { return m_quit; }

    // ---- Loading and drawing.
    // The folder of a mode's pictures ("Resources/PartyGames/Common/" ...); empty outside 0..14.
    static BcString assetFolder(int32_t mode);
    // The mode's "Background.shader" and "Board.shader".
    static BcString backgroundPath(int32_t mode);
    static BcString boardPath(int32_t mode);
    // 1 for the x01 modes, whose background is one picture drawn as four mirrored quadrants.
    static int32_t usesFourQuadrants(int32_t mode);
    // The movie name of HUD item `item` in `mode` for `language` (1..6), empty when the mode
    // does not make it. Localised names take the language's file suffix.
    static BcString hudMovieName(int32_t mode, int32_t item, int32_t playerCount, int32_t language);
    // Makes the mode's HUD items (player items, 14, 34-37, the indicators, the logo, then the
    // mode's own) in the current language.
    void createHud();
    // Places the used-dart items, the indicators and killer's life icons.
    void layoutHud();

    GsBitmap* backgroundBitmap() const { return m_backgroundBitmap; }
    GsBitmap* boardBitmap() const { return m_boardBitmap; }
    // The background sprite; the game-over state borrows it for its spinning highlight.
    GsSprite* backgroundSprite() const { return m_backgroundSprite.get(); }
    int32_t fourQuadrantBackground() const { return m_fourQuadrantBackground; }
    // True while the play state's pause runs: the side panel is not drawn then.
    bool paused() const;

    // ---- The chain of children.
    int32_t playAgainAnswer() const { return m_playAgain; }
    int32_t asked() const { return m_asked; }
    int32_t finished() const { return m_finished; }
    int32_t closingFrames() const { return m_closingFrames; }

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    int32_t run() override;
    void onLeaveStart() override;
    int32_t leaveStep() override;
    void render() override;
    // The game stays drawn while its children close their panels.
    void renderLeaving() override;
    void onChildFinished(BcState* child, int32_t slotKind) override;

private:
    void deletePlayers();
    // The background once (640 x 480) or as four mirrored quadrants, then the board; both
    // at kPausedShade of their brightness while paused.
    void drawBackgroundAndBoard();
    // While paused the HUD's movies (the turn badge and the other popups, which stand still
    // with game time) are switched off, so that none shows around the pause's panels; once
    // play goes on, those it switched off come back as they were. The players' darts stay
    // drawn: game time stands still, so they rest where they are, under the pause's panels.
    void holdHudForPause(bool paused);

    PartyPlayer* m_players[kMaxPlayers] = {};
    int32_t m_currentPlayer = 0;
    int32_t m_mode = kNoMode;
    int32_t m_playerCount = kMaxPlayers;
    int32_t m_playersIn = kMaxPlayers;
    int32_t m_winner = -1;
    int32_t m_quit = 0;
    std::array<std::unique_ptr<GsFlashMovie>, kHudItemCount> m_hud;
    std::array<bool, kHudItemCount> m_hudHeldByPause{};
    std::array<int32_t, kPopupQueueSize> m_popupQueue;

    // Which child the next run starts (intro, play, game over), in this order.
    int32_t m_startIntro = 1;
    int32_t m_startPlay = 1;
    int32_t m_startOver = 1;
    int32_t m_overFinished = 0; // the game-over state has finished: ask the question
    int32_t m_playAgain = 0;    // the question's answer (1 yes)
    int32_t m_asked = 0;
    int32_t m_finished = 0;
    int32_t m_fourQuadrantBackground = 0;
    int32_t m_closingFrames = 0;
    bool m_loaded = false;      // the first update ran its load
    bool m_levelPushed = false; // a resource level to pop
    GsBitmap* m_backgroundBitmap = nullptr;
    GsBitmap* m_boardBitmap = nullptr;

    // ---- The flat board: where a crosshair point lands, and the target highlight drawn
    // over the board while a player aims.
    //
    // Board space is centred on the bull with y up; a unit of y is half the screen height and
    // x is stored squeezed by 0.75, so that the board stays round on a 4:3 screen. It is the
    // clip space the sprites and movies are drawn in.
public:
    // The bands of the board, each "below" its radius (measured after undoing the squeeze):
    // bull, outer bull, inner single, treble, outer single, double; beyond is a miss.
    static constexpr int32_t kRingRadiusCount = 6;
    // The five highlight pictures, in the order they are requested.
    enum Highlight : int32_t
    {
        kHighlightSingle = 0,
        kHighlightDouble,
        kHighlightTreble,
        kHighlightOuterBull,
        kHighlightInnerBull,
        kHighlightCount,
    };
    static const char* const kHighlightNames[kHighlightCount];
    // The highlight sprite's size: the board picture's, so one picture covers the whole board.
    static constexpr float kHighlightSize = 512.0f;
    static constexpr float kBullHighlightSize = 32.0f;

    // The bed under a board point: number 1..20, 25 or 50 (-1 for a miss), multiplier (1..3;
    // -1 miss), its bed flag (0 miss) and its ring bit (1 single, 2 double, 4 treble, 8 outer
    // bull, 16 bull; 0 miss). Keeps the point's distance from the centre as lastDistance.
    void lookupBoard(const BcVector3& point, int32_t& number, int32_t& multiplier, uint32_t& flags,
                     uint32_t& ring);
    // The distance of the last looked-up point from the centre, the squeeze undone.
    float lastDistance() const { return m_lastDistance; }
    float ringRadius(int32_t band) const;
    // The angle (radians, clockwise) that turns the top segment onto segment `number`: its
    // place clockwise from the 20, times pi/10; 0 for anything but 1..20.
    static float segmentAngle(int32_t number);

    // Requests the five highlight pictures for the next loading pass.
    void requestHighlights();
    // The loaded picture, or null (nothing is then drawn with it).
    GsBitmap* highlightBitmap(int32_t which) const;
    // Lights a target over the board: for each of single, double and treble whose bit (1, 2,
    // 4) is in `rings`, that ring's picture (the 20's piece of the ring on a board-sized
    // picture) turned onto every number 1..20 whose flag is in `flags`. The bulls are not
    // drawn here.
    void drawTargetHighlight(uint32_t flags, uint32_t rings);
    // The inner and then the outer bull picture at the centre.
    void drawBullHighlights();

    // The side panel, made with the party game for the mode of the party settings.
    PartyBoardDisplay* boardDisplay() const { return m_boardDisplay.get(); }

private:
    // The part of a highlight picture that a segment's piece of its ring can cover, in
    // pixels from the bull (y up) before the turn onto the segment: only that part is drawn,
    // so that a lit target costs a few thousand pixels instead of the whole board.
    struct HighlightCrop
    {
        float halfWidth = 0.0f;
        float bottom = 0.0f;
        float top = 0.0f;
        float middle = 0.0f;
    };
    HighlightCrop highlightCrop(int32_t which) const;
    static void cropSprite(GsSprite& sprite, const HighlightCrop& crop);

    // Delete the sprite and the panel where their classes are known.
    struct SpriteDeleter
    {
        void operator()(GsSprite* sprite) const;
    };
    struct BoardDisplayDeleter
    {
        void operator()(PartyBoardDisplay* display) const;
    };
    // The panel for the party settings' mode, told its party game.
    PartyBoardDisplay* makeBoardDisplay();

    float m_lastDistance = 0.0f;
    float m_ringRadii[kRingRadiusCount] = {0.02f, 0.07f, 0.38f, 0.43f, 0.64f, 0.69f};
    GsBitmap* m_highlights[kHighlightCount] = {};
    std::unique_ptr<GsSprite, SpriteDeleter> m_highlightSprite;
    std::unique_ptr<GsSprite, SpriteDeleter> m_backgroundSprite;
    std::unique_ptr<PartyBoardDisplay, BoardDisplayDeleter> m_boardDisplay{makeBoardDisplay()};
};
