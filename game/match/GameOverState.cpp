/*
 * Closes a match in two timed phases. Setup turns both profiles into text once, sets career flags
 * and prepares an invisible fade sprite. The enter step starts the victory and defeat animations
 * and holds until its delay has passed, then starts the statistics movie and resets the timer that
 * run uses. From there run watches "Action" and raises the fade, while render draws the fade
 * sprite and, once the movie has reached its section, prints the table from the stored texts.
 * Leaving resets the movie, which belongs to the match and outlives this state.
 */
#include "game/match/GameOverState.h"

#include "base/BcFrameClock.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/Commentator.h"
#include "game/match/ComputerThrower.h"
#include "game/match/HumanThrower.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/MusicPlayer.h"
#include "game/match/PlayerProfile.h"
#include "game/match/TournamentRound.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"
#include "scene/GsFontPrintState.h"
#include "scene/GsSprite.h"

#include <algorithm>

namespace
{

constexpr int32_t kControllerDevice = 2;
constexpr int32_t kUnusedDevice = 6;
constexpr int32_t kResultView = 2;
constexpr const char* kCollectCamera = "CollectCam@z1";

// "ZezovGame" items: the table's footer and its seven row labels.
constexpr uint32_t kFooterItem = 49;
// Row n takes item 42 + n, so the seven labels use items 42 to 48 and end just before the footer's
// 49.
constexpr uint32_t kFirstRowLabelItem = 42;

// Where the table prints (virtual screen units).
struct Box
{
    float x, y, width, height;
};
constexpr Box kFirstName{130.0f, 50.0f, 130.0f, 40.0f};
constexpr Box kScoreBox{245.0f, 55.0f, 130.0f, 35.0f};
// Under the score, above the first row: what the score counts.
constexpr Box kScoreUnitBox{245.0f, 75.0f, 130.0f, 20.0f};
constexpr Box kSecondName{370.0f, 50.0f, 130.0f, 40.0f};
constexpr Box kFooter{130.0f, 391.0f, 400.0f, 35.0f};
// Row n starts at 97 + 42n. Row 6 starts at 349 and ends at 384, which leaves it clear of the
// footer at 391; an eighth row would run into it.
constexpr float kFirstRowY = 97.0f;
constexpr float kRowStep = 42.0f;
constexpr float kRowHeight = 35.0f;
constexpr float kLabelX = 245.0f, kLabelWidth = 150.0f;
// Indexed by player, one column on each side of the labels. The first runs from 130 to 240, the
// labels from 245 to 395 and the second from 395 to 515, so widening one means moving its
// neighbour.
constexpr float kValueX[2] = {130.0f, 395.0f};
constexpr float kValueWidth[2] = {110.0f, 120.0f};
constexpr float kTextDepth = 0.1f;

void stopAiming()
{
    if (ZezovTopState* top = ZezovTopState::game())
    {
        if (top->humanThrower)
            top->humanThrower->aiming = 0;
        if (top->computerThrower)
            top->computerThrower->aiming = 0;
    }
}

float frameSeconds()
{
    return BcFrameClock::instance()->deltaSeconds();
}

void commentate(ZezovGameState* match)
{
    if (match && match->commentator)
        match->commentator->onEvent();
}

} // namespace

GameOverState::GameOverState()
{
    setName("GameOverState");
}

GameOverState::~GameOverState() = default;

// Slot 0 gets the score, slots 1 to 7 the first profile's rows and slots 8 to 14 the second's. For
// example, playerText(1, 2) is 1 + 7 + 2 = 10, the second profile's count of 180s. The row numbers
// here must stay in the order of the table's label items, because printTable pairs them by row
// alone.
std::array<BcString, GameOverState::kTextCount> GameOverState::formatTexts(const PlayerProfile& p0,
                                                                           const PlayerProfile& p1)
{
    std::array<BcString, kTextCount> out;
    out[kScore].format("%u - %u", p0.matchScore(), p1.matchScore());
    const PlayerProfile* profiles[2] = {&p0, &p1};
    for (int player = 0; player < 2; ++player)
    {
        const PlayerProfile& p = *profiles[player];
        out[playerText(player, 0)].format("%u", p.visits100To139());
        out[playerText(player, 1)].format("%u", p.visits140To179());
        out[playerText(player, 2)].format("%u", p.visits180());
        out[playerText(player, 3)].format("%.2f", static_cast<double>(p.averagePerDart()));
        out[playerText(player, 4)].format("%.2f", static_cast<double>(p.averagePerVisit()));
        out[playerText(player, 5)].format("%u", p.highestCheckout());
        out[playerText(player, 6)].format("%u", p.breaks());
    }
    return out;
}

void GameOverState::onFirstUpdate()
{
    if (!match)
        match = dynamic_cast<ZezovGameState*>(parent());
    stopAiming();
    StringTableManager::instance()->findOrLoad("ZezovGame");
    m_action = OsActionMap::instance()->intern("Action");

    ZezovTopState* top = ZezovTopState::game();
    // Without both profiles the texts stay as constructed; printTable makes the same check and
    // prints nothing.
    if (top && top->profiles[0] && top->profiles[1])
    {
        const PlayerProfile& first = *top->profiles[0];
        texts = formatTexts(first, *top->profiles[1]);
        // Only profile 0 can earn flags. The four tests are independent: an average of 125 sets
        // both average flags, and ten 180s set both maximum flags. Exactly 100 or 120 is enough.
        if (top->gameType == ZezovTopState::kCareerGame)
        {
            // Flags once set stay set.
            if (first.averagePerVisit() >= 100.0f)
                top->career.setFlag(kHundredAverageFlag, 1);
            if (first.averagePerVisit() >= 120.0f)
                top->career.setFlag(kHundredTwentyAverageFlag, 1);
            if (first.visits180() >= 5)
                top->career.setFlag(kFiveMaximumsFlag, 1);
            if (first.visits180() >= 10)
                top->career.setFlag(kTenMaximumsFlag, 1);
        }
    }

    fadeSprite = std::make_unique<GsSprite>();
    fadeSprite->setBitmap(top ? top->blackBitmap : nullptr);
    fadeSprite->size() = {640.0f, 480.0f};
    // Fully transparent until run passes kFadeStart and raises the alpha.
    fadeSprite->setAlpha(0.0f);
    // The commentary's closing lines.
    if (match && match->commentator)
        match->commentator->event = Commentator::kOutroEvent;
    // The winner's walk-on track.
    if (match && match->current())
        MusicPlayer::instance()->play(match->current()->appearance + 1);
}

int32_t GameOverState::enter()
{
    commentate(match);
    enterTimer += frameSeconds();
    if (match)
    {
        ZezovPlayer* winner = match->current();
        // The current player is taken as the winner and the other index as the loser. The clamp
        // keeps the subscript within 0 and 1 whatever currentPlayer holds: a value of 5 becomes 1
        // and gives index 0.
        ZezovPlayer* loser = match->players[1 - std::clamp(match->currentPlayer, 0, 1)];
        // This step repeats on each call during the wait, so the animations start only while
        // victory and defeat still read 0.
        if (winner && winner->victory == 0)
        {
            if (match->cameras)
            {
                match->cameras->currentView = kResultView;
                match->cameras->selectCamera(kResultView, 0, kCollectCamera);
            }
            winner->startVictory();
        }
        if (loser && loser != winner && loser->defeat == 0)
            loser->startDefeat();
    }
    if (enterTimer <= kStatisticsDelay)
        return 0;

    OsInputManager::instance()->setDeviceEnabled(kControllerDevice, 1);
    OsInputManager::instance()->setDeviceEnabled(kUnusedDevice, 0);
    // Without a movie the state still goes on: the fade and "Action" work, only the table never
    // shows.
    if (statsMovie)
    {
        statsMovie->setFrame(0);
        statsMovie->playLabels("stop", "stop_loop");
        statsMovie->startPlaying();
    }
    // Restarted here so that the times in run count from the start of the table, not from the end
    // of the match.
    runTimer = 0.0f;
    statsStarted = 1;
    return 1;
}

int32_t GameOverState::run()
{
    commentate(match);
    runTimer += frameSeconds();
    int32_t result = 0;
    if (runTimer > kActionDelay)
        result = OsActionMap::instance()->value(m_action) > 0.0f ? 1 : 0;
    // The alpha rises evenly over four seconds: at 3 s it is (3 - 2) / 4 = 0.25, at 6 s it is 1.
    // Holding the timer at kFadeEnd keeps the alpha from passing 1 and still leaves it above
    // kActionDelay. The fade does not end the state; only "Action" does.
    if (runTimer > kFadeStart)
    {
        runTimer = std::min(runTimer, kFadeEnd);
        if (fadeSprite)
            fadeSprite->setAlpha((runTimer - kFadeStart) / (kFadeEnd - kFadeStart));
    }
    return result;
}

void GameOverState::render()
{
    if (fadeSprite)
        fadeSprite->draw({0.0f, 0.0f, 0.0f}, 0.0f, 0, 1, 0);
    if (tableShown())
        printTable();
}

// One set to win gives the legs item, two or more the sets item.
uint32_t GameOverState::scoreUnitItem(const TournamentRound& round)
{
    return round.setsToWinMatch > 1 ? kSetsItem : kLegsItem;
}

bool GameOverState::tableShown() const
{
    return statsStarted && statsMovie && statsMovie->playFromReached;
}

// Borrows the shared menu font for one table. The early return comes before the font's state is
// switched; a return added after the switch must put the previous state back first, or the font
// would be left with a state that lives only in this call.
void GameOverState::printTable() const
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top || !top->menuFont || !top->profiles[0] || !top->profiles[1])
        return;
    GsFont& font = *top->menuFont;
    // A white copy of the font's state, made current for the table only.
    GsFontPrintState white = font.printState();
    white.setColour({1.0f, 1.0f, 1.0f, 1.0f});
    // Taken before the switch, as afterwards printState would no longer give the font's earlier
    // state.
    GsFontPrintState* previous = &font.printState();
    font.setPrintState(&white);

    const StringTable* table = StringTableManager::instance()->findOrLoad("ZezovGame");
    // Prints with the state current at the time of the call, so changing white.flags between calls
    // changes the alignment of the texts that follow.
    const auto text = [&](const Box& box, const char* value)
    { font.printText(box.x, box.y, box.width, box.height, kTextDepth, value); };
    text(kFirstName, top->profiles[0]->secondName().c_str());
    // The score's box starts inside the first name's: centred in it, the score stands clear of
    // both names.
    white.flags = GsFontPrintState::kCentre | GsFontPrintState::kTop;
    text(kScoreBox, texts[kScore].c_str());
    text(kScoreUnitBox, table->get(scoreUnitItem(top->currentMatch.current())));
    // The earlier state was copied, not altered, so its flags still hold the alignment the rest of
    // the table uses.
    white.flags = previous->flags;
    text(kSecondName, top->profiles[1]->secondName().c_str());
    text(kFooter, table->get(kFooterItem));
    for (int row = 0; row < kRowCount; ++row)
    {
        const float y = kFirstRowY + kRowStep * static_cast<float>(row);
        text({kLabelX, y, kLabelWidth, kRowHeight},
             table->get(kFirstRowLabelItem + static_cast<uint32_t>(row)));
        for (int player = 0; player < 2; ++player)
            text({kValueX[player], y, kValueWidth[player], kRowHeight},
                 texts[playerText(player, row)].c_str());
    }
    font.setPrintState(previous);
}

int32_t GameOverState::leaveStep()
{
    if (statsMovie)
    {
        statsMovie->resetPlayback();
        statsMovie->labelMode = 0;
        // tableShown reads this flag, so the table stays hidden until the movie reaches its
        // section again.
        statsMovie->playFromReached = 0;
        statsMovie->held = 0;
        statsMovie->stopTime = 0;
    }
    return 1;
}
