#include "game/party/PartyBoardDisplay.h"

#include "base/BcRandom.h"
#include "game/frontend/ZezovTopState.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayer.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"
#include "scene/GsSprite.h"

#include <bit>
#include <cmath>

namespace
{

constexpr int32_t kChalkVariantCount = 4;
constexpr float kDepth = 0.1f;
constexpr float kNameAnchors[4][2] = {
    {20.0f, 20.0f}, {620.0f, 20.0f}, {20.0f, 424.0f}, {620.0f, 424.0f}};
// Black and white seats its second player bottom right and its (unused) fourth top right.
constexpr float kBlackWhiteNameAnchors[4][2] = {
    {20.0f, 20.0f}, {620.0f, 424.0f}, {20.0f, 424.0f}, {620.0f, 20.0f}};

struct ValueAnchors
{
    float rows[4][2];
};
constexpr ValueAnchors kStandardAnchors{{{30, 50}, {560, 50}, {30, 428}, {560, 428}}};
constexpr ValueAnchors kClockAnchors{{{30, 50}, {560, 50}, {30, 413}, {560, 413}}};
constexpr ValueAnchors kBlackWhiteAnchors{{{30, 50}, {560, 380}, {30, 380}, {560, 50}}};
constexpr ValueAnchors kCricketAnchors{{{35, 55}, {525, 55}, {35, 420}, {525, 420}}};
constexpr ValueAnchors kFivesAnchors{{{43, 58}, {536, 58}, {43, 430}, {536, 430}}};
constexpr ValueAnchors kTwentyOneAnchors{{{30, 50}, {540, 50}, {30, 428}, {540, 428}}};
constexpr ValueAnchors kKillerAnchors{{{48, 36}, {568, 36}, {48, 424}, {568, 424}}};
constexpr ValueAnchors kKnockoutAnchors{{{30, 50}, {530, 50}, {30, 428}, {530, 428}}};

const ValueAnchors& valueAnchors(int32_t mode)
{
    switch (mode)
    {
    case PartyPlayer::kClock:
    case PartyPlayer::kClockReverse:
    case PartyPlayer::kClockDoublesTrebles:
        return kClockAnchors;
    case PartyPlayer::kBlackAndWhite:
        return kBlackWhiteAnchors;
    case PartyPlayer::kCricketUs:
    case PartyPlayer::kCricketUk:
        return kCricketAnchors;
    case PartyPlayer::kFives:
    case PartyPlayer::kOddManIn:
        return kFivesAnchors;
    case PartyPlayer::kTwentyOne:
        return kTwentyOneAnchors;
    case PartyPlayer::kKiller:
        return kKillerAnchors;
    case PartyPlayer::kKnockout:
        return kKnockoutAnchors;
    default:
        return kStandardAnchors;
    }
}

// Board-space places (x squeezed, y up) of the pictures beside each row.
constexpr float kDartBackPlaces[4][2] = {
    {-0.79f, 0.22f}, {0.83f, 0.22f}, {-0.8f, -0.22f}, {0.82f, -0.22f}};
constexpr float kRingPanelPlaces[4][2] = {
    {-0.89f, 0.44f}, {0.72f, 0.44f}, {-0.89f, -0.44f}, {0.72f, -0.44f}};
// The darts in hand: 32 x 64 pictures, 0.06 apart (19.2 pixels), kept 8 pixels clear of the
// number above or below them.
constexpr float kDartSpacing = 0.06f;
constexpr float kDartHalfHeight = 32.0f;
constexpr float kDartHalfWidth = 16.0f;
// The corner pictures of a top row stand between the name (20 to 44 pixels down) and the
// value (from 80 down); those of a bottom row above its darts in hand.
constexpr float kTopRowPictureMiddle = 64.0f;
constexpr float kLifeStep = 28.0f;
constexpr float kDartGap = 8.0f;
constexpr float kRingPanelSpacing = 0.2f;

const char* const kDigitPictures[] = {
    "Resources/PartyGames/Common/chalk_numbers.shader",
    "Resources/PartyGames/Clock/ATC_numbers.shader",
    "Resources/PartyGames/Cricket/BD_cricket_score_numbers.shader",
    "Resources/PartyGames/Fives/fives_numbers.shader",
};

// Screen pixels to board space.
float boardX(float pixelX)
{
    return pixelX / 320.0f - 1.0f;
}
float boardY(float pixelY)
{
    return 1.0f - 2.0f * pixelY / 480.0f;
}

} // namespace

PartyBoardDisplay::PartyBoardDisplay(int32_t mode)
    : m_sprite(std::make_unique<GsSprite>()), m_mode(mode)
{
    for (auto& row : m_chalkVariants)
        for (int32_t place = 0; place < kChalkDigits; ++place)
        {
            int32_t variant =
                static_cast<int32_t>(randomRange(0.0f, static_cast<float>(kChalkVariantCount)));
            // Neighbouring digits never show the same drawing; past the last drawing the
            // count goes round to the first.
            if (place > 0 && variant == row[place - 1])
                variant = (variant + 1) % kChalkVariantCount;
            row[place] = variant < 0 ? 0 : variant % kChalkVariantCount;
        }
    m_printState.flags = GsFontPrintState::kLeft | GsFontPrintState::kTop;
    m_printState.setColour({1.0f, 1.0f, 1.0f, 1.0f});
}

PartyBoardDisplay::~PartyBoardDisplay()
{
    if (m_titleFont && &m_titleFont->printState() == &m_printState)
        m_titleFont->setPrintState(m_previousPrintState);
}

void PartyBoardDisplay::request(int32_t picture, const char* name)
{
    newBitmapRequest()->setTarget(&m_pictures[picture], name);
}

PartyBoardDisplay::DigitArt PartyBoardDisplay::digitArt(int32_t mode)
{
    switch (mode)
    {
    case PartyPlayer::kStandard701:
    case PartyPlayer::kStandard501:
    case PartyPlayer::kStandard301:
    case PartyPlayer::kBlackAndWhite:
    case PartyPlayer::kKiller:
    case PartyPlayer::kKnockout:
        return {kDigitPictures[0], 24.0f, 32.0f, kChalkVariantCount};
    case PartyPlayer::kClock:
    case PartyPlayer::kClockReverse:
    case PartyPlayer::kClockDoublesTrebles:
    case PartyPlayer::kTwentyOne:
        return {kDigitPictures[1], 24.0f, 32.0f, 1};
    case PartyPlayer::kCricketUs:
    case PartyPlayer::kCricketUk:
        return {kDigitPictures[2], 24.0f, 32.0f, 1};
    case PartyPlayer::kFives:
    case PartyPlayer::kOddManIn:
        return {kDigitPictures[3], 24.0f, 32.0f, 1};
    default:
        return {};
    }
}

void PartyBoardDisplay::load()
{
    request(kDartWhiteGreen, "Resources/PartyGames/Common/DartWhiteGreen.shader");
    request(kDartRedBlue, "Resources/PartyGames/Common/DartRedBlue.shader");
    request(kDartBack, "Resources/PartyGames/Common/DartBack.shader");
    request(kSingleDull, "Resources/PartyGames/Common/targets_single_dull.shader");
    request(kSingleLit, "Resources/PartyGames/Common/targets_single_hl.shader");
    request(kDoubleDull, "Resources/PartyGames/Common/targets_double_dull.shader");
    request(kDoubleLit, "Resources/PartyGames/Common/targets_double_hl.shader");
    request(kTrebleDull, "Resources/PartyGames/Common/targets_treble_dull.shader");
    request(kTrebleLit, "Resources/PartyGames/Common/targets_treble_hl.shader");
    if (const char* digits = digitArt(m_mode).bitmap)
        newBitmapRequest()->setTarget(&m_digits, digits);
    if (m_mode == PartyPlayer::kBlackAndWhite)
        request(kBlackWhiteIcon, "Resources/PartyGames/BlackWhite/targets_icon.shader");
    if (m_mode == PartyPlayer::kCricketUs || m_mode == PartyPlayer::kCricketUk)
    {
        request(kBat, "Resources/PartyGames/Cricket/bat.shader");
        request(kBowl, "Resources/PartyGames/Cricket/bowl.shader");
    }
    if (m_mode == PartyPlayer::kKiller || m_mode == PartyPlayer::kKnockout)
    {
        request(kLives1, "Resources/PartyGames/Common/lives_chrs_1.shader");
        request(kLives2, "Resources/PartyGames/Common/lives_chrs_2.shader");
    }
    if (m_mode == PartyPlayer::kOddManIn)
        request(kSliders, "Resources/PartyGames/OddManIn/OMI_sliders.shader");
    if (const ZezovTopState* top = ZezovTopState::game())
        setFonts(top->titleFont, top->smallFont);
}

void PartyBoardDisplay::setFonts(GsFont* titleFont, GsFont* smallFont)
{
    if (m_titleFont && &m_titleFont->printState() == &m_printState)
        m_titleFont->setPrintState(m_previousPrintState);
    m_titleFont = titleFont;
    m_smallFont = smallFont;
    if (!m_titleFont)
        return;
    m_previousPrintState = &m_titleFont->printState();
    m_titleFont->setPrintState(&m_printState);
}

// ---- Rows

void PartyBoardDisplay::setField(int32_t row, uint32_t key, int32_t value)
{
    if (row >= 0 && row < kRows && key != 0)
        m_rowFields[row][std::countr_zero(key)] = value;
}

int32_t PartyBoardDisplay::field(int32_t row, uint32_t key) const
{
    return row >= 0 && row < kRows && key != 0 ? m_rowFields[row][std::countr_zero(key)] : 0;
}

void PartyBoardDisplay::setRowStatus(int32_t row, uint32_t status)
{
    if (row >= 0 && row < kRows)
        m_rowStatus[row] = status;
}

uint32_t PartyBoardDisplay::rowStatus(int32_t row) const
{
    return row >= 0 && row < kRows ? m_rowStatus[row] : 0u;
}

void PartyBoardDisplay::setName(int32_t row, const BcString& name)
{
    if (row >= 0 && row < kRows)
        m_names[row] = name;
}

const BcString& PartyBoardDisplay::name(int32_t row) const
{
    static const BcString none;
    return row >= 0 && row < kRows ? m_names[row] : none;
}

void PartyBoardDisplay::setCurrentRow(int32_t row)
{
    m_currentRow = row;
}

void PartyBoardDisplay::clearRows()
{
    for (int32_t row = 0; row < kRows; ++row)
    {
        m_rowStatus[row] = 0;
        for (int32_t& value : m_rowFields[row])
            value = 0;
    }
    m_winnerRow = -1;
}

void PartyBoardDisplay::setWinnerRow(int32_t row)
{
    m_winnerRow = row >= 0 && row < kRows ? row : -1;
}

int32_t PartyBoardDisplay::chalkVariant(int32_t row, int32_t place) const
{
    return row >= 0 && row < kRows && place >= 0 && place < kChalkDigits
               ? m_chalkVariants[row][place]
               : 0;
}

void PartyBoardDisplay::nameAnchor(int32_t mode, int32_t row, float& x, float& y)
{
    const auto& anchors =
        mode == PartyPlayer::kBlackAndWhite ? kBlackWhiteNameAnchors : kNameAnchors;
    const int32_t r = row >= 0 && row < kRows ? row : 0;
    x = anchors[r][0];
    y = anchors[r][1];
}

void PartyBoardDisplay::valueAnchor(int32_t mode, int32_t row, float& x, float& y)
{
    const int32_t r = row >= 0 && row < kRows ? row : 0;
    x = valueAnchors(mode).rows[r][0];
    y = valueAnchors(mode).rows[r][1];
}

void PartyBoardDisplay::dartAnchor(int32_t mode, int32_t row, float& x, float& y)
{
    const int32_t r = row >= 0 && row < kRows ? row : 0;
    const bool left = isLeftRow(r);
    // The standard games give each row a dart-back picture to hold its three darts.
    if (mode >= PartyPlayer::kStandard701 && mode <= PartyPlayer::kStandard301)
    {
        const float spread = left ? -kDartSpacing : kDartSpacing;
        x = (kDartBackPlaces[r][0] + spread + 1.0f) * 320.0f;
        y = (1.0f - kDartBackPlaces[r][1]) * 240.0f;
        return;
    }
    // Elsewhere they stand in the row's corner, under the number the row shows first (over
    // it in the bottom rows), starting from the outer edge of the value's digits: below the
    // value, or below the target number in the modes that show the target alone.
    float anchorX = 0.0f, anchorY = 0.0f;
    valueAnchor(mode, r, anchorX, anchorY);
    const bool targetOnly = mode == PartyPlayer::kClock || mode == PartyPlayer::kClockReverse ||
                            mode == PartyPlayer::kClockDoublesTrebles ||
                            mode == PartyPlayer::kKiller;
    const float cell = 24.0f, height = 32.0f; // a digit cell of every digit art
    const float valueWidth = cell * static_cast<float>(valueDigits(mode));
    x = left ? anchorX + kDartHalfWidth : anchorX + valueWidth - kDartHalfWidth;
    // The number's far edge: the value 30 pixels in from the anchor, or the target (0.8 of a
    // cell) 60 pixels down from a top row's anchor or 40 up from a bottom row's.
    float edge = 0.0f;
    if (isTopRow(anchorY))
        edge = targetOnly ? anchorY + 60.0f + height * 0.8f : anchorY + 30.0f + height;
    else
        edge = targetOnly ? anchorY - 40.0f : anchorY - 30.0f;
    y = isTopRow(anchorY) ? edge + kDartGap + kDartHalfHeight : edge - kDartGap - kDartHalfHeight;
}

int32_t PartyBoardDisplay::valueDigits(int32_t mode)
{
    return mode == PartyPlayer::kCricketUs || mode == PartyPlayer::kCricketUk ||
                   mode == PartyPlayer::kKnockout
               ? 4
               : 3;
}

// ---- Drawing

void PartyBoardDisplay::draw()
{
    m_screenView = 1;
    blinkCurrentIndicator();
    if (m_mode >= PartyPlayer::kStandard701 && m_mode <= PartyPlayer::kStandard301)
        drawDartBacks();
    for (int32_t row = 0; row < m_rowCount; ++row)
        drawRow(row);
    if (m_mode == PartyPlayer::kBlackAndWhite)
        drawBlackWhiteIcons();
    drawWinnerName();
}

void PartyBoardDisplay::blinkCurrentIndicator()
{
    if (!m_partyGame)
        return;
    // No badge blinks while the game is paused: the pause's panels stand over the corners.
    const bool blinking = !m_partyGame->paused() && m_currentRow >= 0 && m_currentRow < kRows &&
                          (m_rowStatus[m_currentRow] & kCurrent);
    int32_t current = -1;
    if (blinking)
        current =
            m_mode == PartyPlayer::kBlackAndWhite && m_currentRow == 1 ? kRows - 1 : m_currentRow;
    for (int32_t index = 0; index < kRows; ++index)
    {
        GsFlashMovie* indicator = m_partyGame->hudItem(kFirstIndicatorItem + index);
        if (!indicator)
            continue;
        if (index != current)
        {
            indicator->enabled = 0;
            indicator->playing = 0;
            continue;
        }
        indicator->enabled = 1;
        if (!indicator->playing)
        {
            indicator->startPlaying();
            indicator->playLabels("blip", "blip_loop");
        }
    }
}

void PartyBoardDisplay::drawDartBacks()
{
    for (const auto& place : kDartBackPlaces)
        drawPicture(m_pictures[kDartBack], place[0], place[1], 64.0f, 64.0f);
}

void PartyBoardDisplay::drawRow(int32_t row)
{
    drawName(row);
    const uint32_t status = m_rowStatus[row];
    float x = 0.0f, y = 0.0f;
    valueAnchor(m_mode, row, x, y);
    // The value stands 30 pixels further in towards the middle.
    const float valueY = isTopRow(y) ? y + 30.0f : y - 30.0f;
    if (status & kShowValue)
        drawNumber(row, field(row, kValueKey), valueDigits(m_mode), x, valueY, 1.0f);
    if (status & kShowTarget)
        drawTarget(row, x, y);
    if (status & kShowDarts)
        drawDartsInHand(row);
    if (status & kShowRings)
        drawRingPanel(row);
    if (status & kShowLives)
        drawLives(row, x, valueY);
    if (status & (kBatting | kBowling))
        drawSide(row);
    if (m_mode == PartyPlayer::kOddManIn && status != 0)
        drawSlider(row);
}

void PartyBoardDisplay::drawName(int32_t row)
{
    if (!m_titleFont || m_names[row].isEmpty())
        return;
    float x = 0.0f, y = 0.0f;
    nameAnchor(m_mode, row, x, y);
    m_printState.flags = (isLeftRow(row) ? GsFontPrintState::kLeft : GsFontPrintState::kRight) |
                         GsFontPrintState::kTop;
    if (row == m_currentRow)
        m_printState.setColour({1.0f, 1.0f, 1.0f, 1.0f});
    else
        m_printState.setColour(
            {kOtherRowColour[0], kOtherRowColour[1], kOtherRowColour[2], kOtherRowColour[3]});
    GsFontPrintState* before = &m_titleFont->printState();
    m_titleFont->setPrintState(&m_printState);
    m_titleFont->printAt(x, y, kDepth, "%s", m_names[row].c_str());
    m_titleFont->setPrintState(before);
    // Text takes a view of its own: the next picture takes a screen view again.
    m_screenView = 1;
}

void PartyBoardDisplay::drawWinnerName()
{
    if (!m_titleFont || m_winnerRow < 0 || m_names[m_winnerRow].isEmpty() || !m_partyGame ||
        !m_partyGame->isHudPlaying(PartyGameState::kHudWinner))
        return;
    // White with a drop shadow, on the winner item's band in the middle of the board.
    GsFontPrintState winner = m_printState;
    winner.flags = GsFontPrintState::kCentre | GsFontPrintState::kMiddle;
    winner.setColour({1.0f, 1.0f, 1.0f, 1.0f});
    winner.setShadow(1);
    GsFontPrintState* before = &m_titleFont->printState();
    m_titleFont->setPrintState(&winner);
    m_titleFont->printAt(kWinnerNameX, kWinnerNameY, kDepth, "%s", m_names[m_winnerRow].c_str());
    m_titleFont->setPrintState(before);
    m_screenView = 1;
}

void PartyBoardDisplay::drawTarget(int32_t row, float x, float y)
{
    // 0: the row has no target left, and shows no number.
    const int32_t target = field(row, kTargetKey);
    if (target <= 0)
        return;
    if (!(m_rowStatus[row] & kShowValue))
    {
        drawNumber(row, target, 2, x + 11.0f, isTopRow(y) ? y + 60.0f : y - 40.0f, 0.8f);
        return;
    }
    const float valueY = isTopRow(y) ? y + 30.0f : y - 30.0f;
    drawNumber(row, target, 2, isLeftRow(row) ? x + 75.0f : x - 40.0f, valueY, 0.7f);
}

void PartyBoardDisplay::drawDartsInHand(int32_t row)
{
    const int32_t inHand = 3 - field(row, kDartsKey);
    GsBitmap* dart = m_pictures[row < 2 ? kDartWhiteGreen : kDartRedBlue];
    const float step = isLeftRow(row) ? kDartSpacing : -kDartSpacing;
    float x = 0.0f, y = 0.0f;
    dartAnchor(m_mode, row, x, y);
    for (int32_t dartIndex = 0; dartIndex < inHand && dartIndex < 3; ++dartIndex)
        drawPicture(dart, boardX(x) + step * static_cast<float>(dartIndex), boardY(y),
                    kDartHalfWidth * 2.0f, kDartHalfHeight * 2.0f);
}

void PartyBoardDisplay::drawRingPanel(int32_t row)
{
    // The play state never fills this field: with 0 the panel stays empty.
    const int32_t chosen = field(row, kRingKey);
    if (chosen < 1 || chosen > 3)
        return;
    const int32_t dull[3] = {kSingleDull, kDoubleDull, kTrebleDull};
    for (int32_t ring = 0; ring < 3; ++ring)
        drawPicture(m_pictures[dull[ring] + (ring + 1 == chosen ? 1 : 0)],
                    kRingPanelPlaces[row][0] + kRingPanelSpacing * static_cast<float>(ring),
                    kRingPanelPlaces[row][1], 64.0f, 64.0f);
}

void PartyBoardDisplay::livesPlace(int32_t mode, int32_t row, int32_t life, float& x, float& y)
{
    const int32_t r = row >= 0 && row < kRows ? row : 0;
    float nameX = 0.0f, nameY = 0.0f;
    nameAnchor(mode, r, nameX, nameY);
    const float half = kLifeSize * 0.5f;
    // In a line from the name's outer edge inwards.
    x = isLeftRow(r) ? nameX + half + kLifeStep * static_cast<float>(life)
                     : nameX - half - kLifeStep * static_cast<float>(life);
    if (isTopRow(nameY))
    {
        y = kTopRowPictureMiddle;
        return;
    }
    float dartX = 0.0f, dartY = 0.0f;
    dartAnchor(mode, r, dartX, dartY);
    y = dartY - kDartHalfHeight - kDartGap - half;
}

void PartyBoardDisplay::sidePlace(int32_t mode, int32_t row, float& x, float& y)
{
    const int32_t r = row >= 0 && row < kRows ? row : 0;
    float nameX = 0.0f, nameY = 0.0f;
    nameAnchor(mode, r, nameX, nameY);
    x = isLeftRow(r) ? nameX + kSideWidth * 0.5f : nameX - kSideWidth * 0.5f;
    if (isTopRow(nameY))
    {
        y = kTopRowPictureMiddle;
        return;
    }
    float dartX = 0.0f, dartY = 0.0f;
    dartAnchor(mode, r, dartX, dartY);
    y = dartY - kDartHalfHeight - kDartGap - kSideHeight * 0.5f;
}

// The lives and the bat or ball stand in the row's corner, off the board: a line of up to three
// small icons (or the side's icon) between the name and the value in a top row, above the
// darts in hand in a bottom row. (Beside the value they would cover the board's numbers, and
// at the screen's corner the name.)
void PartyBoardDisplay::drawLives(int32_t row, float /*x*/, float /*valueY*/)
{
    const int32_t lives = field(row, kLivesKey);
    GsBitmap* icon = m_pictures[row < 2 ? kLives1 : kLives2];
    for (int32_t life = 0; life < lives && life < 3; ++life)
    {
        float x = 0.0f, y = 0.0f;
        livesPlace(m_mode, row, life, x, y);
        drawPicture(icon, boardX(x), boardY(y), kLifeSize, kLifeSize);
    }
}

void PartyBoardDisplay::drawSide(int32_t row)
{
    GsBitmap* side = m_pictures[(m_rowStatus[row] & kBatting) ? kBat : kBowl];
    float x = 0.0f, y = 0.0f;
    sidePlace(m_mode, row, x, y);
    drawPicture(side, boardX(x), boardY(y), kSideWidth, kSideHeight);
}

void PartyBoardDisplay::drawSlider(int32_t row)
{
    // The picture holds the still-in slider on its left half and the out one on its right.
    const bool out = (m_rowStatus[row] & kOddManOut) != 0;
    float x = 0.0f, y = 0.0f;
    valueAnchor(m_mode, row, x, y);
    const float u0 = out ? 0.5f : 0.0f;
    // Under the value's column, past the darts in hand (below them in the top rows, above
    // them in the bottom ones): towards the board it would stand on the board's numbers, and
    // beside the value on the player's badge.
    drawPicture(m_pictures[kSliders], boardX(x + 36.0f),
                boardY(isTopRow(y) ? y + 146.0f : y - 114.0f), 32.0f, 23.0f, u0, 1.0f, u0 + 0.5f,
                0.0f);
}

void PartyBoardDisplay::drawBlackWhiteIcons()
{
    drawPicture(m_pictures[kBlackWhiteIcon], -0.55f, 0.63f, 32.0f, 32.0f);
    drawPicture(m_pictures[kBlackWhiteIcon], 0.55f, -0.6f, 32.0f, 32.0f);
}

void PartyBoardDisplay::drawNumber(int32_t row, int32_t value, int32_t digits, float x, float y,
                                   float scale)
{
    const DigitArt art = digitArt(m_mode);
    if (!m_digits || !art.bitmap)
        return;
    const float width = art.cellWidth * scale;
    const float height = art.cellHeight * scale;
    // The last `digits` digits, the most significant first; a value past them shows its end.
    uint32_t rest = static_cast<uint32_t>(value);
    int32_t shown[4] = {};
    for (int32_t place = digits - 1; place >= 0; --place)
    {
        shown[place] = static_cast<int32_t>(rest % 10u);
        rest /= 10u;
    }
    for (int32_t place = 0; place < digits; ++place)
    {
        const int32_t variant =
            art.variants > 1 ? m_chalkVariants[row][place % kChalkDigits] % art.variants : 0;
        const float u0 = static_cast<float>(shown[place]) / 10.0f;
        const float vTop = 1.0f - static_cast<float>(variant) / static_cast<float>(art.variants);
        const float vBottom = vTop - 1.0f / static_cast<float>(art.variants);
        const float left = x + width * static_cast<float>(place);
        drawPicture(m_digits, boardX(left + width * 0.5f), boardY(y + height * 0.5f), width, height,
                    u0, vTop, u0 + 0.1f, vBottom);
    }
}

void PartyBoardDisplay::drawPicture(GsBitmap* bitmap, float x, float y, float width, float height,
                                    float u0, float v0, float u1, float v1)
{
    if (!bitmap)
        return;
    GsSprite& sprite = *m_sprite;
    sprite.setBitmap(bitmap);
    if (!sprite.drawShader())
        return;
    sprite.size() = {width, height};
    sprite.texCoord(0) = {u0, v0};
    sprite.texCoord(1) = {u1, v0};
    sprite.texCoord(2) = {u0, v1};
    sprite.texCoord(3) = {u1, v1};
    sprite.draw({x, y, 0.0f}, 0.0f, 0, m_screenView, 0);
    m_screenView = 0;
}
