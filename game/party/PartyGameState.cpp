/*
 * Runs a party game from loading through intro, play and game over to the play-again question.
 * onFirstUpdate creates the players, requests the pictures and sounds, and builds and places the
 * HUD movies. After that, run turns start flags into child states, and onChildFinished looks at
 * the name of the child that ended to raise the next flag, so the chain advances on a later run
 * and loops back to the intro when the game is played again. The player count, the current player
 * and the number still in are shared by the turn, partner and winner methods. HUD movies are
 * addressed by item number, and an item the mode doesn't use is an empty slot that the HUD calls
 * pass over.
 */
#include "game/party/PartyGameState.h"

#include "base/BcLog.h"
#include "base/BcResourceManager.h"
#include "game/frontend/ConfirmState.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/MusicPlayer.h"
#include "game/party/PartyBoardDisplay.h"
#include "game/party/PartyIntroState.h"
#include "game/party/PartyOverState.h"
#include "game/party/PartyPlayState.h"
#include "game/party/PartyPlayer.h"
#include "objects/GsCameraManager.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsSprite.h"
#include "sound/SndDevice.h"
#include "sound/SndSFXManager.h"
#include "world/GsLevel.h"

#include <algorithm>
#include <strings.h>

namespace
{

// Used twice in onFirstUpdate, to request the script and later to prepare its sounds, so both
// calls must name the same bank.
constexpr const char* kAudioBank = "PartyGames.audio";
constexpr const char* kPartyLevel = "Party";
// "PartyGame" item of the play-again question.
constexpr uint32_t kPlayAgainItem = 15;
// Frames the leaving step counts down before it is done (13 frames in all).
constexpr int32_t kClosingFrames = 12;
// Language numbers as StringTableManager::language returns them; only these two change which HUD
// names get a suffix.
constexpr int32_t kFrench = 2;
constexpr int32_t kSpanish = 5;
constexpr int32_t kModes = PartyPlayer::kModeCount;

// Indexed by mode, like the two tables below, so all three must keep the order of the PartyPlayer
// modes. Each entry ends in a slash because file names are appended directly to it.
constexpr const char* kFolders[kModes] = {"Common/",   "Common/",   "Common/",     "Clock/",
                                          "Clock/",    "Clock/",    "BlackWhite/", "Cricket/",
                                          "Cricket/",  "Fives/",    "21/",         "Killer/",
                                          "Knockout/", "OddManIn/", "Shanghai/"};

// Base names only: hudName marks the logo as localised, so the language suffix is added later.
constexpr const char* kLogos[kModes] = {
    "LOGO_standard", "LOGO_standard", "LOGO_standard",  "LOGO_clock",     "LOGO_clockrev",
    "LOGO_clockdt",  "LOGO_bw",       "LOGO_cricketus", "LOGO_cricketuk", "LOGO_fives",
    "LOGO_21",       "LOGO_killer",   "LOGO_knockout",  "LOGO_oddmanin",  "LOGO_shanghai"};

// The mode's indicator: one name for all four rows, or a top and a bottom one.
struct Indicator
{
    const char* top;
    // Null means the top name serves rows 2 and 3 as well.
    const char* bottom;
};
constexpr Indicator kIndicators[kModes] = {
    {"standard_rules_indicator", nullptr},
    {"standard_rules_indicator", nullptr},
    {"standard_rules_indicator", nullptr},
    {"aroundtheclock_indicator_top", "aroundtheclock_indicator_bottom"},
    {"aroundtheclock_indicator_top", "aroundtheclock_indicator_bottom"},
    {"aroundtheclock_indicator_top", "aroundtheclock_indicator_bottom"},
    {"blackandwhite_indicator", nullptr},
    {"cricket_indicator_top", "cricket_indicator_bottom"},
    {"cricket_indicator_top", "cricket_indicator_bottom"},
    {"fives_indicator", nullptr},
    {"21_indicator_top", "21_indicator_bottom"},
    {"killer_indicator", nullptr},
    {"knockout_indicator_top", "knockout_indicator_bottom"},
    {"oddmanin_indicator", nullptr},
    {"shanghai_indicator", nullptr},
};

bool isCricket(int32_t mode)
{
    return mode == PartyPlayer::kCricketUs || mode == PartyPlayer::kCricketUk;
}

// Relies on the clock modes being consecutive values from kClock to kClockDoublesTrebles.
bool isClockFamily(int32_t mode)
{
    return mode >= PartyPlayer::kClock && mode <= PartyPlayer::kClockDoublesTrebles;
}

// `base` with the language's asset suffix.
BcString localised(const char* base, int32_t language)
{
    return BcString().format("%s%s", base, StringTableManager::assetSuffix(language));
}

// What an item is called before localising, and whether it is localised in `language`.
struct HudName
{
    const char* base = nullptr;
    bool localise = false;
};

// Decides the name for items whose movie depends on the mode; a null base means the mode has no
// such item. The mode must already be in range, because the logo table is indexed without a check;
// hudMovieName makes that check before calling.
HudName hudName(int32_t mode, int32_t item, int32_t language)
{
    const bool cricket = isCricket(mode);
    const bool killer = mode == PartyPlayer::kKiller;
    switch (item)
    {
    case 4:
        return cricket ? HudName{"players_1n3", true} : HudName{};
    case 5:
        return cricket ? HudName{"players_2n4", true} : HudName{};
    case 6:
        return cricket ? HudName{"win", true} : HudName{"wins", true};
    case 7:
        return killer ? HudName{"gains_a_life_boy", true} : HudName{};
    // One slot serves two modes: killer and knockout both show the lost life here.
    case 8:
        return killer || mode == PartyPlayer::kKnockout ? HudName{"loses_life", true} : HudName{};
    case 9:
        return killer ? HudName{"eliminated_killer", true} : HudName{};
    // The slot for a player going out, with different art in cricket, knockout and odd man in. The
    // knockout picture has one name in every language.
    case 10:
        if (cricket)
            return {"cricket_out", true};
        if (mode == PartyPlayer::kKnockout)
            return {"popup_ko", false};
        if (mode == PartyPlayer::kOddManIn)
            return {"eliminated", true};
        return {};
    case 11:
        return cricket ? HudName{"innings_over", true} : HudName{};
    case 12:
    case 13:
        if (!cricket)
            return {};
        // These two have a localised version for French and Spanish only; any other language gets
        // the plain name, without a suffix.
        return {item == 12 ? "to_bat_uni" : "to_bowl_uni",
                language == kFrench || language == kSpanish};
    case 14:
        return {"starts", false};
    case 15:
        return {kLogos[mode], true};
    case 16:
        // The plain clock mode has no bonus dart; its two variants and both cricket modes do.
        return isClockFamily(mode) && mode != PartyPlayer::kClock ? HudName{"bonus_dart", true}
               : cricket                                          ? HudName{"bonus_dart", true}
                                                                  : HudName{};
    default:
        return {};
    }
}

} // namespace

// The popup queue is filled with -1 because 0 is a valid HUD item and so can't mark a free entry.
PartyGameState::PartyGameState()
{
    setName("PartyGameState");
    m_popupQueue.fill(-1);
    // Black and white is a game for two.
    if (PartySettings::instance()->partyMode() == PartyPlayer::kBlackAndWhite)
    {
        // Both counts are set together, as setPlayerCount does, so that the number still in starts
        // equal to the number playing.
        m_playerCount = kMinPlayers;
        m_playersIn = kMinPlayers;
    }
}

// Releases the players, movies, panel and sprite before popping the resource level, so that
// nothing here still holds its pictures when the level goes. The two flags are set in
// onFirstUpdate, so a state destroyed before its first update releases no sounds or music and pops
// no level it didn't push. The hasInstance checks keep a shutdown from creating a singleton anew.
PartyGameState::~PartyGameState()
{
    deletePlayers();
    for (std::unique_ptr<GsFlashMovie>& item : m_hud)
        item.reset();
    m_boardDisplay.reset();
    m_backgroundSprite.reset();
    if (m_loaded)
    {
        if (MusicPlayer::hasInstance())
            MusicPlayer::instance()->release();
        if (SndDevice::hasInstance())
            SndDevice::instance()->releaseAllSounds();
    }
    if (m_levelPushed && BcResourceManager::hasInstance())
        BcResourceManager::instance()->popLevel();
}

// The players are owned raw pointers. Each is nulled after deletion, so createPlayers and the
// destructor can both call this, even when nothing has been created.
void PartyGameState::deletePlayers()
{
    for (PartyPlayer*& player : m_players)
    {
        delete player;
        player = nullptr;
    }
}

// Clamps the count and makes everyone count as in. It creates no players, so it has to come before
// createPlayers: player() would return null for an index added afterwards.
void PartyGameState::setPlayerCount(int32_t count)
{
    m_playerCount = std::clamp(count, kMinPlayers, kMaxPlayers);
    m_playersIn = m_playerCount;
}

// An index outside the players in the game is ignored and the current player stays.
void PartyGameState::setCurrentPlayer(int32_t index)
{
    if (index >= 0 && index < m_playerCount)
        m_currentPlayer = index;
}

// Bounded by the player count rather than the array size: with two players, index 2 gives null.
// Callers rely on that null for partners and for -1.
PartyPlayer* PartyGameState::player(int32_t index) const
{
    return index >= 0 && index < m_playerCount ? m_players[index] : nullptr;
}

// Indices run from 0, but a player is given its number from 1.
void PartyGameState::createPlayers()
{
    deletePlayers();
    for (int32_t index = 0; index < m_playerCount; ++index)
        m_players[index] = new PartyPlayer(this, index + 1);
    m_currentPlayer = 0;
}

// Ends the current player's visit and moves to the next one still in, wrapping round. With four
// players, current index 2 and index 3 out, the steps try 3, then 0, and stop there. The last step
// tries the starting player again, so a sole survivor follows itself and 1 is returned. If nobody
// is in, the result is 0 and the index has come full circle to where it began. A non-zero quiet
// leaves out the player's HUD item.
int32_t PartyGameState::nextPlayer(int32_t quiet)
{
    if (PartyPlayer* current = player(m_currentPlayer))
        current->resetVisit();
    for (int32_t step = 0; step < m_playerCount; ++step)
    {
        m_currentPlayer = (m_currentPlayer + 1) % m_playerCount;
        const PartyPlayer* next = m_players[m_currentPlayer];
        if (next && !next->isOut())
        {
            if (!quiet)
                showHud(kHudPlayer + m_currentPlayer, 1);
            return 1;
        }
    }
    return 0;
}

// Recounts rather than adjusting, and stores the result, which the partner methods also read. It
// must be called again after a player goes out for m_playersIn to be current.
int32_t PartyGameState::countPlayersIn()
{
    m_playersIn = 0;
    for (int32_t index = 0; index < m_playerCount; ++index)
        if (m_players[index] && !m_players[index]->isOut())
            ++m_playersIn;
    return m_playersIn;
}

int32_t PartyGameState::firstPlayerIn() const
{
    for (int32_t index = 0; index < m_playerCount; ++index)
        if (m_players[index] && !m_players[index]->isOut())
            return index;
    return -1;
}

// Null when everyone is out, since player() rejects the -1.
PartyPlayer* PartyGameState::firstPlayerInPlayer() const
{
    return player(firstPlayerIn());
}

// The higher displayed value wins whoever finished; the finisher decides only a tie. With 120
// against 90 player 0 wins, with 90 against 90 the finisher does. A missing player counts as 0.
int32_t PartyGameState::blackAndWhiteWinner(int32_t finisher) const
{
    const int32_t first = m_players[0] ? m_players[0]->displayValue() : 0;
    const int32_t second = m_players[1] ? m_players[1]->displayValue() : 0;
    return first > second ? 0 : second > first ? 1 : finisher;
}

// Returns a side, not a player: players 0 and 1 stand for sides 0 and 1. An equal score goes to
// side 1, so 80 against 80 gives 1 and side 0 needs at least one more.
int32_t PartyGameState::cricketWinningSide() const
{
    const int32_t first = m_players[0] ? m_players[0]->displayValue() : 0;
    const int32_t second = m_players[1] ? m_players[1]->displayValue() : 0;
    return second >= first ? 1 : 0;
}

namespace
{
// A cricket partner: players 1 and 3, and players 2 and 4.
int32_t partnerOf(int32_t index)
{
    // Moves two places round the four seats: 0 gives -2, whose low two bits are 2, and 3 gives 1.
    // Applied twice it returns the original index.
    return (index - 2) & 3;
}
} // namespace

// Copies the whole score rather than adding to the partner's, so calling it twice does no harm.
// With two or fewer players in there is no partner and nothing is copied.
void PartyGameState::shareRunsWithPartner(int32_t index)
{
    const PartyPlayer* from = player(index);
    PartyPlayer* partner = m_playersIn > 2 ? player(partnerOf(index)) : nullptr;
    if (from && partner)
        partner->setScore(from->score());
}

// The same copy for progress, which the cricket modes share between partners separately from the
// score.
void PartyGameState::shareWicketsWithPartner(int32_t index)
{
    const PartyPlayer* from = player(index);
    PartyPlayer* partner = m_playersIn > 2 ? player(partnerOf(index)) : nullptr;
    if (from && partner)
        partner->setProgress(from->progress());
}

// ---- HUD services

void PartyGameState::setHudItem(int32_t item, std::unique_ptr<GsFlashMovie> movie)
{
    if (item < 0 || item >= kHudItemCount)
    {
        logError("PartyGameState: no HUD item %d\n", item);
        return;
    }
    // Takes ownership; a movie already in the slot is destroyed, and a null one empties it. The
    // pause mark belonged to the old movie and is dropped, or the new one could be enabled on
    // resuming because of it.
    m_hud[static_cast<size_t>(item)] = std::move(movie);
    m_hudHeldByPause[static_cast<size_t>(item)] = false;
}

GsFlashMovie* PartyGameState::hudItem(int32_t item) const
{
    return item >= 0 && item < kHudItemCount ? m_hud[static_cast<size_t>(item)].get() : nullptr;
}

// With onlyIfIdle set, a movie that is already playing is left to run on; otherwise startPlaying
// is called regardless.
void PartyGameState::showHud(int32_t item, int32_t onlyIfIdle)
{
    GsFlashMovie* movie = hudItem(item);
    if (movie && (!onlyIfIdle || !movie->playing))
        movie->startPlaying();
}

int32_t PartyGameState::isHudPlaying(int32_t item) const
{
    const GsFlashMovie* movie = hudItem(item);
    return movie ? movie->playing : 0;
}

// Takes the first free entry. An item without a movie is never queued, and when all entries are
// taken the popup is silently dropped. The same item may be queued twice.
void PartyGameState::queuePopup(int32_t item)
{
    if (!hudItem(item))
        return;
    for (int32_t& entry : m_popupQueue)
    {
        if (entry == -1)
        {
            entry = item;
            return;
        }
    }
}

// More than a query: once no queued movie is running, it empties the queue. A held movie counts as
// finished, since otherwise one resting on a frame would keep the answer at 1. Free entries hold
// -1, for which hudItem returns null.
int32_t PartyGameState::popupsPlaying()
{
    for (int32_t entry : m_popupQueue)
    {
        const GsFlashMovie* movie = hudItem(entry);
        if (movie && movie->playing && !movie->held)
            return 1;
    }
    clearPopups();
    return 0;
}

void PartyGameState::clearPopups()
{
    m_popupQueue.fill(-1);
}

int32_t PartyGameState::queuedPopup(int32_t slot) const
{
    return slot >= 0 && slot < kPopupQueueSize ? m_popupQueue[static_cast<size_t>(slot)] : -1;
}

// In the cricket modes the index is a side, 0 or 1, and picks the side's item; in the others it is
// a player and the panel also gets the name to draw. The side's movie must be started before it is
// sent to its label.
void PartyGameState::declareWinner(int32_t index)
{
    m_winner = index;
    const bool cricket = m_mode == PartyPlayer::kCricketUs || m_mode == PartyPlayer::kCricketUk;
    // The last thrower is not always the winner (knockout, odd man in, a side): the winner's
    // corner is lit instead of the thrower's.
    setCurrentPlayer(index);
    if (m_boardDisplay && !cricket)
        m_boardDisplay->setWinnerRow(index);
    showHud((cricket ? kHudSide : kHudPlayer) + index, 0);
    showHud(kHudWinner, 0);
    // The winner item holds its last frame while the end waits for the player; a side's item
    // names the winning side above it, so it holds too, at "stop", until the end is left.
    if (GsFlashMovie* side = cricket ? hudItem(kHudSide + index) : nullptr)
        side->gotoLabel(BcString("stop"));
}

// Undoes what declareWinner put on screen. Both side items are reset without asking who won; in
// modes that have none the slots are empty and skipped.
void PartyGameState::putAwayWinner()
{
    for (int32_t item : {kHudWinner, kHudSide, kHudSide + 1})
        if (GsFlashMovie* movie = hudItem(item))
            movie->resetPlayback();
}

// ---- Loading

BcString PartyGameState::assetFolder(int32_t mode)
{
    if (mode < 0 || mode >= kModes)
        return BcString();
    return BcString().format("Resources/PartyGames/%s", kFolders[mode]);
}

BcString PartyGameState::backgroundPath(int32_t mode)
{
    const BcString folder = assetFolder(mode);
    return folder.isEmpty() ? folder : BcString().format("%sBackground.shader", folder.c_str());
}

BcString PartyGameState::boardPath(int32_t mode)
{
    const BcString folder = assetFolder(mode);
    return folder.isEmpty() ? folder : BcString().format("%sBoard.shader", folder.c_str());
}

// The three standard modes store one quarter of the background, which drawBackgroundAndBoard
// mirrors into the other three.
int32_t PartyGameState::usesFourQuadrants(int32_t mode)
{
    return mode >= PartyPlayer::kStandard701 && mode <= PartyPlayer::kStandard301 ? 1 : 0;
}

// Maps an item number to its movie name, or to an empty string when the mode or player count has
// no use for it. The numbered ranges are handled first, and what is left goes to hudName, which
// knows single items only.
BcString PartyGameState::hudMovieName(int32_t mode, int32_t item, int32_t playerCount,
                                      int32_t language)
{
    if (mode < 0 || mode >= kModes || item < 0 || item >= kHudItemCount)
        return BcString();
    const bool killer = mode == PartyPlayer::kKiller;
    if (item < kMaxPlayers)
        return item < playerCount ? BcString().format("player_%d", item + 1) : BcString();
    if (item >= kHudNewKiller && item < kHudNewKiller + kMaxPlayers)
    {
        if (!killer)
            return BcString();
        const BcString base = BcString().format("becomes_killer_%d", item - kHudNewKiller + 1);
        // The numbered killer movies get a suffix in Spanish only.
        return language == kSpanish ? localised(base.c_str(), language) : base;
    }
    // Three icons per player, counted from one past the base: offsets 1 to 3 give gainlife_1 and
    // offset 10 gives (10 - 1) / 3 + 1 = 4, so gainlife_4. layoutHud uses the inverse of this
    // formula; change both together.
    if (item > kHudLifeIconBase && item < kHudUsedDart)
        return killer ? BcString().format("gainlife_%d", (item - kHudLifeIconBase - 1) / 3 + 1)
                      : BcString();
    if (item >= kHudUsedDart && item < kHudIndicator)
        return BcString().format("COMMON_used_dart_%d", item - kHudUsedDart + 1);
    if (item >= kHudIndicator)
    {
        const Indicator& indicator = kIndicators[mode];
        // Rows 0 and 1 are the top of the screen, rows 2 and 3 the bottom.
        const bool bottom = item >= kHudIndicator + 2 && indicator.bottom;
        return BcString(bottom ? indicator.bottom : indicator.top);
    }
    const HudName name = hudName(mode, item, language);
    if (!name.base)
        return BcString();
    return name.localise ? localised(name.base, language) : BcString(name.base);
}

// Only the order of creation is arranged here; each movie still lands in the slot of its own item
// number. Items with an empty name are skipped, which is how the mode's unused slots stay null.
void PartyGameState::createHud()
{
    const int32_t language = StringTableManager::instance()->language();
    // Player items, "starts", the used darts, the indicators, the logo, then the mode's own.
    std::vector<int32_t> order;
    for (int32_t item = 0; item < kMaxPlayers; ++item)
        order.push_back(kHudPlayer + item);
    order.push_back(kHudStarts);
    for (int32_t item = kHudUsedDart; item < kHudIndicator; ++item)
        order.push_back(item);
    for (int32_t item = kHudIndicator; item < kHudItemCount; ++item)
        order.push_back(item);
    order.push_back(kHudLogo);
    for (int32_t item = kHudSide; item < kHudUsedDart; ++item)
        if (item != kHudStarts && item != kHudLogo)
            order.push_back(item);
    for (int32_t item : order)
    {
        const BcString name = hudMovieName(m_mode, item, m_playerCount, language);
        if (!name.isEmpty())
            setHudItem(item, std::make_unique<GsFlashMovie>(name));
    }
}

// Moves only movies that exist, so it has to run after createHud.
void PartyGameState::layoutHud()
{
    struct Place
    {
        float x;
        float y;
    };
    const auto place = [this](int32_t item, Place at)
    {
        if (GsFlashMovie* movie = hudItem(item))
            movie->setPosition(at.x, at.y, 0.0f);
    };
    const Place usedDarts[4] = {{0.0f, 0.0f}, {1.61f, 0.0f}, {0.0f, -0.375f}, {1.61f, -0.375f}};
    for (int32_t row = 0; row < 4; ++row)
        place(kHudUsedDart + row, usedDarts[row]);

    static constexpr Place kCorners[4] = {
        {-0.2f, -0.2f}, {0.94f, -0.2f}, {-0.2f, -1.45f}, {0.94f, -1.45f}};
    static constexpr Place kTopAndBottom[4] = {
        {0.0f, 0.0f}, {0.74f, 0.0f}, {0.0f, 0.0f}, {0.74f, 0.0f}};
    static constexpr Place kTwentyOne[4] = {
        {0.0f, -0.2f}, {0.74f, -0.2f}, {0.0f, 0.2f}, {0.74f, 0.2f}};
    // The corner places suit every mode that isn't singled out below, including modes whose four
    // rows share one indicator movie.
    const Place* indicators = kCorners;
    if (m_mode == PartyPlayer::kTwentyOne)
        indicators = kTwentyOne;
    else if (isClockFamily(m_mode) || isCricket(m_mode) || m_mode == PartyPlayer::kKnockout)
        indicators = kTopAndBottom;
    for (int32_t row = 0; row < 4; ++row)
        place(kHudIndicator + row, indicators[row]);

    if (m_mode != PartyPlayer::kKiller)
        return;
    // Players 1 and 3 count their icons out to the left, 2 and 4 to the right.
    for (int32_t p = 0; p < kMaxPlayers; ++p)
    {
        // For player index 2 the icons stand at x 0, -0.075 and -0.15 with y -0.725; for index 1
        // at 0, 0.075 and 0.15 with y 0.
        const float y = p < 2 ? 0.0f : -0.725f;
        const float step = (p & 1) ? 0.075f : -0.075f;
        for (int32_t icon = 0; icon < 3; ++icon)
            place(kHudLifeIconBase + 1 + 3 * p + icon, {step * static_cast<float>(icon), y});
    }
}

// Loads everything, and the order matters: the resource level is pushed before any request so that
// the destructor's pop matches it, the requests are collected before loadRequested serves them,
// and whatever needs the loaded data comes after. The end-of-game flags are cleared first.
void PartyGameState::onFirstUpdate()
{
    m_overFinished = 0;
    m_playAgain = 0;
    m_asked = 0;
    m_finished = 0;
    m_fourQuadrantBackground = usesFourQuadrants(m_mode);

    ZezovTopState* top = ZezovTopState::game();
    if (top)
    {
        top->menuFileName = "Data\\PartyGames.mbf";
        top->beginLoad();
    }
    // The level's cameras are made on its load: the static camera must be the default by then.
    GsCameraManager::instance()->defaultControllerIndex = 1;
    if (top && top->level)
    {
        // load takes no argument, so the level has to be given its name beforehand.
        top->level->setName(kPartyLevel);
        top->level->load();
    }
    BcResourceManager::instance()->pushLevel();
    m_levelPushed = true;
    m_loaded = true;

    // Must come before the panel is filled below, which reads each player's name without a null
    // check.
    createPlayers();

    // The request is given the address of the member, so the bitmap pointer is usable only after
    // loadRequested; the sprite is therefore set up at the end.
    newBitmapRequest()->setTarget(&m_backgroundBitmap, backgroundPath(m_mode));
    newBitmapRequest()->setTarget(&m_boardBitmap, boardPath(m_mode));
    requestHighlights();

    if (m_boardDisplay)
    {
        m_boardDisplay->load();
        for (int32_t index = 0; index < m_playerCount; ++index)
            m_boardDisplay->setName(index, m_players[index]->name());
    }
    createHud();

    SndSFXManager::instance()->requestAudioScript(kAudioBank);
    MusicPlayer::instance()->loadTracks();
    BcResourceManager::instance()->loadRequested();
    if (top)
        top->endLoad();
    // The sounds can be prepared only after the load has served the script request.
    SndSFXManager::instance()->prepareAllSounds(kAudioBank);

    layoutHud();

    m_backgroundSprite.reset(new GsSprite());
    m_backgroundSprite->setBitmap(m_backgroundBitmap);
    m_backgroundSprite->size() = {640.0f, 480.0f};
}

// Takes down the loading screen, which onLeaveStart puts up again.
int32_t PartyGameState::enter()
{
    if (ZezovTopState* top = ZezovTopState::game())
        top->loadingScreen = 0;
    return 1;
}

// ---- The chain of children

int32_t PartyGameState::run()
{
    ZezovTopState* top = ZezovTopState::game();
    if (top && top->level)
        top->level->update();
    // A quit from the pause ends the party game at once: no game-over state, no question.
    if (m_quit)
        return 1;
    if (m_startIntro)
    {
        m_startIntro = 0;
        changeState(new PartyIntroState(), 0);
    }
    else if (m_startPlay)
    {
        m_startPlay = 0;
        changeState(new PartyPlayState(), 0);
    }
    else if (m_startOver)
    {
        m_startOver = 0;
        changeState(new PartyOverState(), 0);
    }
    // The finished flag stays up while the question is open; m_asked keeps a second question from
    // being created on every run until it is answered.
    if (m_overFinished && !m_asked)
    {
        m_asked = 1;
        const StringTable* table = StringTableManager::instance()->findOrLoad("PartyGame");
        // The question gets the address of m_playAgain; onChildFinished reads the answer there
        // when the state ends.
        changeState(new ConfirmState(&m_playAgain, table->get(kPlayAgainItem)), 0);
    }
    return m_finished;
}

// Links the chain by the ended child's name, compared without regard to case, so renaming one of
// these states without changing its string here would stop the game from advancing. It only sets
// flags; run creates the next state.
void PartyGameState::onChildFinished(BcState* child, int32_t /*slotKind*/)
{
    const char* name = child->name().c_str();
    if (strcasecmp(name, "PartyIntroState") == 0)
        m_startPlay = 1;
    else if (strcasecmp(name, "PartyPlayState") == 0)
        m_startOver = 1;
    else if (strcasecmp(name, "PartyOverState") == 0)
    {
        // The end is left: the question (and a game played again) stands without the winner.
        putAwayWinner();
        m_overFinished = 1;
    }
    else if (strcasecmp(name, "ConfirmState") == 0)
    {
        // An answer of 0 ends the party game through run's return value. Any other answer keeps
        // the players, HUD and loaded pictures and resets only the game's values, so nothing is
        // loaded again.
        if (m_playAgain == 0)
            m_finished = 1;
        else
        {
            for (int32_t index = 0; index < m_playerCount; ++index)
                if (m_players[index])
                    m_players[index]->resetForMode();
            m_currentPlayer = 0;
            m_startIntro = 1;
            m_startPlay = 0;
            m_startOver = 0;
            clearPopups();
            if (m_boardDisplay)
                m_boardDisplay->clearRows();
        }
        // Cleared for both answers, so that the next game over can ask again.
        m_asked = 0;
        m_overFinished = 0;
        m_playAgain = 0;
    }
}

void PartyGameState::onLeaveStart()
{
    m_closingFrames = kClosingFrames;
    if (ZezovTopState* top = ZezovTopState::game())
        top->loadingScreen = 1;
}

// Compares before it decrements: starting from 12, twelve calls return 0 and the thirteenth finds
// 0 and returns 1. onLeaveStart must have set the counter.
int32_t PartyGameState::leaveStep()
{
    return m_closingFrames-- == 0 ? 1 : 0;
}

// ---- Drawing

void PartyGameState::render()
{
    ZezovTopState* top = ZezovTopState::game();
    const bool isPaused = paused();
    // Done before anything is drawn, so a pause takes effect in the same frame.
    holdHudForPause(isPaused);
    if (top && top->level)
        top->level->render();
    if (!m_boardDisplay)
        return;
    drawBackgroundAndBoard();
    // While the game is paused its menus stand over the board: the side panel's names and
    // values would print through them.
    if (!isPaused)
        m_boardDisplay->draw();
    else
        // The mode indicator (a movie that draws itself) rests too: it would stand out around
        // the pause's title bar.
        m_boardDisplay->blinkCurrentIndicator();
}

// Disables the movies while paused and enables again only those it disabled itself: one that was
// already off before the pause has no mark and stays off. It's called every frame; a movie already
// disabled falls through both branches and keeps its mark.
void PartyGameState::holdHudForPause(bool isPaused)
{
    const auto hold = [isPaused](GsFlashMovie* movie, bool& held)
    {
        if (!movie)
        {
            held = false;
            return;
        }
        if (isPaused && movie->enabled)
        {
            movie->enabled = 0;
            held = true;
        }
        else if (!isPaused && held)
        {
            movie->enabled = 1;
            held = false;
        }
    };
    for (size_t item = 0; item < m_hud.size(); ++item)
        hold(m_hud[item].get(), m_hudHeldByPause[item]);
}

// The pause is a grandchild: it runs on top of the current child, not directly on this state.
// Without either of them the answer is false.
bool PartyGameState::paused() const
{
    const BcState* play = currentChild();
    const BcState* pause = play ? play->currentChild() : nullptr;
    return pause && pause->name().equalsNoCase("PartyPauseState");
}

void PartyGameState::renderLeaving()
{
    // A game asked to leave (the window closing) waits for its children, whose panels close
    // only while the level that shows them is drawn. Once they are gone the loading screen
    // stands alone.
    if (currentChild())
        render();
}

void PartyGameState::drawBackgroundAndBoard()
{
    if (!m_backgroundSprite)
        return;
    GsSprite& sprite = *m_backgroundSprite;
    // The game-over state borrows the sprite: its bitmap, size and corners are set each frame.
    sprite.setBitmap(m_backgroundBitmap);
    // Under the pause's panels the background and the board are drawn dimmed, so that the
    // panels' rows (and the bar on the chosen one) read against an even, dark ground.
    const float shade = paused() ? kPausedShade : 1.0f;
    sprite.setColour({shade, shade, shade, 1.0f});
    // An untouched sprite supplies the standard texture corners. Copying from the drawn sprite
    // itself would mirror corners that an earlier call had already mirrored.
    const GsSprite plain;
    const auto setCorners = [&sprite, &plain](bool mirrorX, bool mirrorY)
    {
        for (int corner = 0; corner < 4; ++corner)
        {
            // Flipping bit 0 of a corner's number swaps left and right, flipping bit 1 swaps top
            // and bottom; with both, corner 0 takes its coordinates from corner 3.
            const int fromX = mirrorX ? (corner ^ 1) : corner;
            const int from = mirrorY ? (fromX ^ 2) : fromX;
            sprite.texCoord(corner) = plain.texCoord(from);
        }
    };
    if (m_fourQuadrantBackground)
    {
        struct Quadrant
        {
            float x;
            float y;
            bool mirrorX;
            bool mirrorY;
        };
        static constexpr Quadrant kQuadrants[4] = {{-0.5f, 0.5f, false, false},
                                                   {0.5f, 0.5f, true, false},
                                                   {-0.5f, -0.5f, false, true},
                                                   {0.5f, -0.5f, true, true}};
        // Four 320 x 240 pieces centred half-way out from the middle fill the 640 x 480 screen,
        // mirrored so that their inner edges match.
        sprite.size() = {320.0f, 240.0f};
        int32_t screenView = 1;
        for (const Quadrant& quadrant : kQuadrants)
        {
            setCorners(quadrant.mirrorX, quadrant.mirrorY);
            sprite.draw({quadrant.x, quadrant.y, 0.0f}, 0.0f, 0, screenView, 0);
            // Only the first piece takes the whole-screen view; the other three are drawn on in
            // it.
            screenView = 0;
        }
    }
    else
    {
        setCorners(false, false);
        sprite.size() = {640.0f, 480.0f};
        sprite.draw({0.0f, 0.0f, 0.0f}, 0.0f, 0, 1, 0);
    }
    // The board over it. Pictures are drawn by their shaders' sort order, not in the order
    // of these calls: the data gives the board a sort order above the background's.
    setCorners(false, false);
    sprite.setBitmap(m_boardBitmap);
    sprite.size() = {kHighlightSize, kHighlightSize};
    sprite.draw({0.0f, 0.0f, 0.0f}, 0.0f, 0, 1, 0);
}
