#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "scene/GsFontPrintState.h"

#include <cstdint>
#include <memory>

class GsBitmap;
class GsFont;
class GsSprite;
class PartyGameState;

// The side panel of a party game: one corner of the screen per player with its name, the
// mode's number in the mode's digit art, the darts still in hand, lives, the next target, the
// cricket bat or ball and the odd-man-in slider; it also makes the current player's mode
// indicator blink. It knows no rules: the play state copies every player's values into the
// rows, keyed by the same bits that select what is shown.
//
// Rows 0..3 are players 1..4. A row field is addressed by a key bit and kept at the index of
// the key's lowest set bit.
class PartyBoardDisplay : public BcObject
{
    BC_DECLARE_CLASS(PartyBoardDisplay, BcObject)

public:
    static constexpr int32_t kRows = 4;
    static constexpr int32_t kFieldCount = 32;
    static constexpr int32_t kChalkDigits = 3;

    // Row field keys.
    static constexpr uint32_t kValueKey = 0x1;
    static constexpr uint32_t kLivesKey = 0x2;
    static constexpr uint32_t kTargetKey = 0x4;
    static constexpr uint32_t kRingKey = 0x8;
    static constexpr uint32_t kDartsKey = 0x100;

    // Row status bits: the mode's display bits (the keys above) and the player's state.
    static constexpr uint32_t kShowValue = 0x1;
    static constexpr uint32_t kShowLives = 0x2;
    static constexpr uint32_t kShowTarget = 0x4;
    static constexpr uint32_t kShowRings = 0x8;
    static constexpr uint32_t kBatting = 0x10;
    static constexpr uint32_t kBowling = 0x20;
    static constexpr uint32_t kKiller = 0x40;
    static constexpr uint32_t kCurrent = 0x80;
    static constexpr uint32_t kShowDarts = 0x100;
    static constexpr uint32_t kOddManOut = 0x400;
    static constexpr uint32_t kOut = 0x800;

    // The indicator HUD item of row 0; rows 1..3 follow (black and white's second row uses
    // the last).
    static constexpr int32_t kFirstIndicatorItem = 38;

    // The name of the name's colour on rows other than the current one.
    static constexpr float kOtherRowColour[4] = {0.5f, 0.5f, 1.0f, 1.0f};

    // A panel for party mode `mode` (0..14): rows cleared, the chalk digit variants drawn.
    explicit PartyBoardDisplay(int32_t mode);
    // Gives the title font its print state back.
    ~PartyBoardDisplay() override;
    PartyBoardDisplay(const PartyBoardDisplay&) = delete;
    PartyBoardDisplay& operator=(const PartyBoardDisplay&) = delete;

    // Draws every row (once a frame, after the board) and blinks the current row's indicator
    // (the party game's HUD items kFirstIndicatorItem .. + 3; a panel without its party game
    // blinks nothing).
    virtual void draw();
    // Requests the mode's pictures for the next loading pass and takes the top state's fonts,
    // giving the title font the panel's print state.
    virtual void load();

    void setPartyGame(PartyGameState* partyGame) { m_partyGame = partyGame; }
    PartyGameState* partyGame() const { return m_partyGame; }
    // The fonts, when there is no top state to take them from.
    void setFonts(GsFont* titleFont, GsFont* smallFont);

    // The field under key bit `key` of row `row`; rows outside 0..3 and a key of 0 are ignored
    // (0 read).
    void setField(int32_t row, uint32_t key, int32_t value);
    int32_t field(int32_t row, uint32_t key) const;
    void setRowStatus(int32_t row, uint32_t status);
    uint32_t rowStatus(int32_t row) const;
    void setName(int32_t row, const BcString& name);
    const BcString& name(int32_t row) const;
    // Row `row` is the current player's from now on.
    void setCurrentRow(int32_t row);
    int32_t currentRow() const { return m_currentRow; }
    // Every row's status and fields to 0 and no winner (a replayed game).
    void clearRows();
    // Row `row` won the game: while the party game's winner item plays, the row's name stands
    // on it, in the middle of the screen. -1 (or any row outside 0..3) names nobody.
    void setWinnerRow(int32_t row);
    int32_t winnerRow() const { return m_winnerRow; }
    // Where the winner's name is centred (screen pixels): on the upper part of the winner
    // item's band, which the item shows across the middle of the screen with its word below.
    static constexpr float kWinnerNameX = 320.0f;
    static constexpr float kWinnerNameY = 207.0f;
    // Starts the current row's turn badge (its indicator item) blinking and stops the others;
    // stops them all while the party game is paused. Part of every draw.
    void blinkCurrentIndicator();

    int32_t mode() const { return m_mode; }
    // Row `row`'s digit variant for digit place `place` (0..2): which of the art's four
    // chalk drawings of a digit it shows; no two neighbours in a row are the same.
    int32_t chalkVariant(int32_t row, int32_t place) const;
    // Where row `row`'s name and value stand, in screen pixels (x, y of the 640 x 480
    // screen).
    static void nameAnchor(int32_t mode, int32_t row, float& x, float& y);
    static void valueAnchor(int32_t mode, int32_t row, float& x, float& y);
    // Where the first of row `row`'s darts in hand stands in `mode` (its centre, in screen
    // pixels); the others follow 0.06 towards the middle.
    static void dartAnchor(int32_t mode, int32_t row, float& x, float& y);
    // The centre (screen pixels) of life `life` (0..2) of a row's lives icons, and of its bat
    // or ball icon; both stand in the row's corner, clear of the board's number ring.
    static void livesPlace(int32_t mode, int32_t row, int32_t life, float& x, float& y);
    static void sidePlace(int32_t mode, int32_t row, float& x, float& y);
    static constexpr float kLifeSize = 24.0f;
    static constexpr float kSideWidth = 44.0f;
    static constexpr float kSideHeight = 32.0f;
    // The value's digits in `mode`: 3, or 4 in the cricket modes and knockout.
    static int32_t valueDigits(int32_t mode);
    // The digit art of `mode`: its picture, the pixel size of one digit cell and the number
    // of drawings of each digit (rows of the picture). Null picture for a mode without digits.
    struct DigitArt
    {
        const char* bitmap = nullptr;
        float cellWidth = 0.0f;
        float cellHeight = 0.0f;
        int32_t variants = 1;
    };
    static DigitArt digitArt(int32_t mode);
    GsBitmap* digitBitmap() const { return m_digits; }

private:
    enum Picture : int32_t
    {
        kDartWhiteGreen = 0,
        kDartRedBlue,
        kDartBack,
        kSingleDull,
        kSingleLit,
        kDoubleDull,
        kDoubleLit,
        kTrebleDull,
        kTrebleLit,
        kBlackWhiteIcon,
        kBat,
        kBowl,
        kLives1,
        kLives2,
        kSliders,
        kPictureCount,
    };

    void request(int32_t picture, const char* name);
    void drawDartBacks();
    void drawRow(int32_t row);
    void drawName(int32_t row);
    void drawTarget(int32_t row, float valueX, float valueY);
    void drawDartsInHand(int32_t row);
    void drawRingPanel(int32_t row);
    void drawLives(int32_t row, float valueX, float valueY);
    void drawSide(int32_t row);
    void drawSlider(int32_t row);
    void drawBlackWhiteIcons();
    // The winner's name over the winner item while it plays.
    void drawWinnerName();
    // `value`'s last `digits` digits (leading zeros drawn) with the top left of the first
    // at pixel (x, y), each cell `scale` times its size.
    void drawNumber(int32_t row, int32_t value, int32_t digits, float x, float y, float scale);
    // The picture as a `width` x `height` pixel sprite centred on board point (x, y), the
    // texture corners (u0, v0) top left to (u1, v1) bottom right.
    void drawPicture(GsBitmap* bitmap, float x, float y, float width, float height, float u0 = 0.0f,
                     float v0 = 1.0f, float u1 = 1.0f, float v1 = 0.0f);
    static bool isTopRow(float anchorY) { return anchorY < 240.0f; }
    static bool isLeftRow(int32_t row) { return (row & 1) == 0; }

    std::unique_ptr<GsSprite> m_sprite;
    GsFont* m_titleFont = nullptr;
    GsFont* m_smallFont = nullptr;
    GsBitmap* m_pictures[kPictureCount] = {};
    GsBitmap* m_digits = nullptr;
    int32_t m_rowCount = kRows;
    BcString m_names[kRows];
    uint32_t m_rowStatus[kRows] = {};
    int32_t m_rowFields[kRows][kFieldCount] = {};
    int32_t m_currentRow = 0;
    int32_t m_winnerRow = -1;
    int32_t m_chalkVariants[kRows][kChalkDigits] = {};
    GsFontPrintState* m_previousPrintState = nullptr;
    GsFontPrintState m_printState;
    int32_t m_mode = 0;
    PartyGameState* m_partyGame = nullptr;
    // The first sprite of a frame takes a whole-screen view; the rest go on in it.
    int32_t m_screenView = 1;
};
