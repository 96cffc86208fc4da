/*
 * Keeps the match's score display: setters turn numbers into ready texts, panel methods start and
 * stop the movies behind them, and update prints onto the panels that are showing. The setters
 * work before load, which creates the fonts and movies and needs the current match's round to be
 * set already. checkoutText works from the scores stored by setScore, so it has to be called after
 * them. The checkout suggestion and the statistics slides exclude each other through
 * m_statisticsShown, where the suggestion takes precedence.
 */
#include "game/match/ZezovHud.h"

#include "base/BcRandom.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/TournamentRound.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"
#include "scene/GsFontManager.h"

#include <string>

namespace
{

// For every remaining score 0..170: a treble, a single or treble, and the finishing double
// (50 for the bull); 0 where no dart is needed, all 0 where there is no three-dart finish.
constexpr int32_t kCheckouts[ZezovHud::kHighestCheckout + 1][3] = {
    {0, 0, 0},    {0, 0, 0},    {0, 0, 2},    {0, 1, 2},    {0, 0, 4},    // 0
    {0, 1, 4},    {0, 0, 6},    {0, 3, 4},    {0, 0, 8},    {0, 1, 8},    // 5
    {0, 0, 10},   {0, 3, 8},    {0, 0, 12},   {0, 5, 8},    {0, 0, 14},   // 10
    {0, 7, 8},    {0, 0, 16},   {0, 1, 16},   {0, 0, 18},   {0, 3, 16},   // 15
    {0, 0, 20},   {0, 5, 16},   {0, 0, 22},   {0, 7, 16},   {0, 0, 24},   // 20
    {0, 9, 16},   {0, 0, 26},   {0, 11, 16},  {0, 0, 28},   {0, 13, 16},  // 25
    {0, 0, 30},   {0, 15, 16},  {0, 0, 32},   {0, 1, 32},   {0, 0, 34},   // 30
    {0, 3, 32},   {0, 0, 36},   {0, 5, 32},   {0, 0, 38},   {0, 7, 32},   // 35
    {0, 0, 40},   {0, 9, 32},   {0, 10, 32},  {0, 11, 32},  {0, 12, 32},  // 40
    {0, 13, 32},  {0, 14, 32},  {0, 15, 32},  {0, 16, 32},  {0, 17, 32},  // 45
    {0, 0, 50},   {0, 19, 32},  {0, 20, 32},  {0, 13, 40},  {0, 14, 40},  // 50
    {0, 15, 40},  {0, 16, 40},  {0, 17, 40},  {0, 18, 40},  {0, 19, 40},  // 55
    {0, 20, 40},  {0, 25, 36},  {30, 0, 32},  {51, 0, 12},  {48, 0, 16},  // 60
    {0, 25, 40},  {30, 0, 36},  {51, 0, 16},  {60, 0, 8},   {57, 0, 12},  // 65
    {30, 0, 40},  {39, 0, 32},  {48, 0, 24},  {57, 0, 16},  {42, 0, 32},  // 70
    {45, 0, 30},  {60, 0, 16},  {57, 0, 20},  {54, 0, 24},  {51, 0, 28},  // 75
    {48, 0, 32},  {45, 0, 36},  {42, 0, 40},  {51, 0, 32},  {60, 0, 24},  // 80
    {45, 0, 40},  {54, 0, 32},  {51, 0, 36},  {48, 0, 40},  {57, 0, 32},  // 85
    {54, 0, 36},  {51, 0, 40},  {60, 0, 32},  {57, 0, 36},  {54, 0, 40},  // 90
    {57, 0, 38},  {60, 0, 36},  {57, 0, 40},  {60, 0, 38},  {57, 10, 32}, // 95
    {60, 0, 40},  {51, 0, 50},  {60, 10, 32}, {51, 20, 32}, {54, 0, 50},  // 100
    {57, 16, 32}, {60, 14, 32}, {57, 0, 50},  {60, 16, 32}, {57, 20, 32}, // 105
    {60, 0, 50},  {51, 20, 40}, {60, 20, 32}, {60, 13, 40}, {60, 14, 40}, // 110
    {60, 15, 40}, {60, 16, 40}, {60, 17, 40}, {60, 18, 40}, {60, 19, 40}, // 115
    {60, 20, 40}, {54, 51, 16}, {60, 54, 8},  {57, 30, 36}, {60, 48, 16}, // 120
    {60, 25, 40}, {57, 57, 12}, {60, 51, 16}, {60, 60, 8},  {57, 48, 24}, // 125
    {60, 30, 40}, {60, 39, 32}, {60, 48, 24}, {60, 57, 16}, {60, 42, 32}, // 130
    {60, 45, 30}, {60, 60, 16}, {57, 48, 32}, {60, 54, 24}, {57, 42, 40}, // 135
    {60, 48, 32}, {60, 45, 36}, {60, 42, 40}, {60, 51, 32}, {60, 60, 24}, // 140
    {60, 45, 40}, {60, 54, 32}, {60, 51, 36}, {60, 48, 40}, {60, 57, 32}, // 145
    {60, 54, 36}, {60, 51, 40}, {60, 60, 32}, {60, 57, 36}, {60, 54, 40}, // 150
    {60, 57, 38}, {60, 60, 36}, {60, 57, 40}, {60, 60, 38}, {0, 0, 0},    // 155
    {60, 60, 40}, {60, 51, 50}, {0, 0, 0},    {0, 0, 0},    {60, 54, 50}, // 160
    {0, 0, 0},    {0, 0, 0},    {60, 57, 50}, {0, 0, 0},    {0, 0, 0},    // 165
    {60, 60, 50},                                                         // 170
};

constexpr float kDepth = 0.1f;
constexpr float kHeadingY = 387.0f;
// One row per player, 24 pixels apart and 24 below the heading, which is also the height of a
// statistics box.
constexpr float kRowY[2] = {411.0f, 435.0f};
// The names (and the round's name over them) start just right of the turn square (x 324 to
// 332), which marks the row of the player whose turn it is.
constexpr float kNameX = 335.0f;
constexpr float kSetsX = 480.0f;
constexpr float kLegsX = 529.0f;
constexpr float kScoreX = 578.0f;
// The checkout suggestions are centred in their column: the longest ("T20 T20 BULL") spans
// x 193 to 317, clear of the turn square.
constexpr float kCheckoutX = 255.0f;
constexpr float kSetsHeadingX = 469.0f;
constexpr float kLegsHeadingX = 522.0f;
constexpr float kCheckoutHeadingX = 210.0f;
// Texts on a row keep this far from the next; the last of a row ends by the panel's frame.
constexpr float kTextGap = 8.0f;
constexpr float kScorePanelTextEnd = 610.0f;
constexpr float kCheckoutPanelTextEnd = 305.0f;
// Three boxes of 60 pixels side by side, covering x 135 to 315 and so ending before the turn
// square at 324.
constexpr float kStatisticsX[3] = {135.0f, 195.0f, 255.0f};
constexpr float kStatisticsWidth = 60.0f;
constexpr float kStatisticsHeight = 24.0f;
// Centre of the turn marker in clip space, per player.
constexpr float kMarkerX = 0.025f;
// On a 640 by 480 screen these centres fall at x 328 and y 420 and 444, nine pixels below the tops
// of the two text rows.
constexpr float kMarkerY[2] = {-0.75f, -0.85f};
constexpr float kMarkerSize = 8.0f;

// Items of the "ZezovGame" table.
constexpr uint32_t kSetsHeading = 35;
constexpr uint32_t kLegsHeading = 37;
constexpr uint32_t kCheckoutHeading = 53;
// In the order printStatistics fills the columns of the averages slide: per dart, per visit,
// breaks.
constexpr uint32_t kAverageHeadings[3] = {45, 46, 48};

constexpr int32_t kMenuPrintFlags = GsFontPrintState::kLeft | GsFontPrintState::kTop;
// Used with a box of no size, so the text is centred on x itself; kCentredInBox needs a real width
// and height.
constexpr int32_t kCentredOnPoint = GsFontPrintState::kCentre | GsFontPrintState::kTop;
constexpr int32_t kCentredInBox = GsFontPrintState::kCentre | GsFontPrintState::kMiddle;

const TournamentRound& currentRound()
{
    // Stands in when there is no top state. It is static because the function returns a reference,
    // which must outlive the call.
    static const TournamentRound standard;
    if (ZezovTopState* top = ZezovTopState::game())
        return top->currentMatch.current();
    return standard;
}

const char* gameText(uint32_t item)
{
    return StringTableManager::instance()->findOrLoad("ZezovGame")->get(item);
}

// Plays from time 0 with nothing left over from an earlier run: a movie held on its End frame
// would otherwise be finished by its next draw.
void restartMovie(GsFlashMovie& movie)
{
    movie.resetPlayback();
    movie.endReached = 0;
    movie.stopTime = 0;
    movie.startPlaying();
}

BcString numberText(int32_t value)
{
    BcString text;
    text.format("%i", value);
    return text;
}

} // namespace

ZezovHud::ZezovHud()
{
    for (int i = 0; i < 2; ++i)
    {
        // A panel shown before any setter has run prints zeros instead of blanks.
        m_scoreTexts[i] = numberText(0);
        m_setsTexts[i] = numberText(0);
        m_legsTexts[i] = numberText(0);
    }
    m_printState.flags = kMenuPrintFlags;
    m_printState.setShadow(1);
    m_turnMarker.size() = {kMarkerSize, kMarkerSize};
}

ZezovHud::~ZezovHud()
{
    // Gives back what load took from the font manager. The movies are held by unique_ptr and need
    // nothing here.
    if (m_font)
        m_font->release();
    if (m_smallFont)
        m_smallFont->release();
}

void ZezovHud::load()
{
    // Loading again keeps the font already held, so the single release in the destructor stays
    // balanced.
    if (!m_font)
        m_font = GsFontManager::instance()->load(kFontPath);
    if (!m_smallFont)
        m_smallFont = GsFontManager::instance()->load(kSmallFontPath);
    // Only a request: the bitmap pointer is filled when the requested resources are loaded, and
    // drawTurnMarker draws nothing until then.
    newBitmapRequest()->setTarget(&m_whiteBitmap, kWhiteBitmap);
    // Decided once, together with the panel movie, because the printed columns must match the
    // panel's artwork. One set to win gives the panel without a sets column, two or more the one
    // with it.
    m_setsShown = currentRound().setsToWinMatch > 1 ? 1 : 0;
    m_scorePanel = std::make_unique<GsFlashMovie>(m_setsShown ? "setlegs_red_3" : "setlegs_red_2");
    m_checkoutPanel = std::make_unique<GsFlashMovie>("checkout");
    m_statisticsPanel = std::make_unique<GsFlashMovie>("stats_slide_3");
    m_arrow = std::make_unique<GsFlashMovie>("arrow");
}

// ---- Values

void ZezovHud::setName(int32_t player, const BcString& name)
{
    m_names[index(player)] = name;
}

void ZezovHud::setScore(int32_t player, int32_t score)
{
    m_scoreTexts[index(player)] = numberText(score);
    // The text is for printing and the number for checkoutText. Storing a score does not refresh
    // the suggestion by itself.
    m_scores[index(player)] = score;
}

void ZezovHud::setSets(int32_t player, int32_t value)
{
    m_setsTexts[index(player)] = numberText(value);
}

void ZezovHud::setLegs(int32_t player, int32_t value)
{
    m_legsTexts[index(player)] = numberText(value);
}

void ZezovHud::setTurn(int32_t player)
{
    // Setting the same turn again must not restart the arrow, so only a real change plays it.
    if (index(player) == m_turn)
        return;
    m_turn = index(player);
    playArrow();
}

void ZezovHud::setProfiles(const PlayerProfile* first, const PlayerProfile* second)
{
    // The pointers are kept and read at every print, so the slides follow the running statistics,
    // and the profiles must outlive their use here.
    m_profiles[0] = first;
    m_profiles[1] = second;
}

// ---- Checkout table

std::array<int32_t, 3> ZezovHud::checkoutDarts(int32_t score)
{
    // Below 2 nothing can be finished; a negative score must not reach the table.
    if (score < 2 || score > kHighestCheckout)
        return {0, 0, 0};
    // The score is the index itself, and the entries are points, not board numbers: 121 gives 54,
    // 51 and 16, which add up to the score.
    const int32_t* entry = kCheckouts[score];
    return {entry[0], entry[1], entry[2]};
}

BcString ZezovHud::checkoutTextFor(int32_t score)
{
    const std::array<int32_t, 3> darts = checkoutDarts(score);
    BcString text;
    // An empty text is the sign for no finish; checkoutText relies on it to decide whether the
    // panel is wanted.
    if (darts[0] == 0 && darts[1] == 0 && darts[2] == 0)
        return text;
    BcString first;
    if (darts[0] != 0)
        first.format("T%i", darts[0] / 3);
    BcString second;
    // Values up to 20 are read as singles, and 25 has to be caught here before the test for
    // trebles. So 20 prints as "20" and 51 as "T17", while 0 leaves the middle dart out.
    if ((darts[1] >= 1 && darts[1] <= 20) || darts[1] == 25)
        second.format("%i", darts[1]);
    else if (darts[1] > 21)
        second.format("T%i", darts[1] / 3);
    BcString last;
    // The bull is a finishing double worth 50 but is shown by its name; any other value is halved,
    // so 16 becomes "D8". For 121 the whole text is "T18 T17 D8".
    if (darts[2] == 50)
        last.assign("BULL");
    else
        last.format("D%i", darts[2] / 2);
    text.format("%s %s %s", first.c_str(), second.c_str(), last.c_str());
    return text;
}

void ZezovHud::checkoutText()
{
    m_checkoutAvailable = 0;
    for (int i = 0; i < 2; ++i)
    {
        // One player with a finish is enough to show the panel. With 180 and 100 left, the first
        // row stays blank and the second reads T20 and D20.
        m_checkoutTexts[i] = checkoutTextFor(m_scores[i]);
        if (!m_checkoutTexts[i].isEmpty())
            m_checkoutAvailable = 1;
    }
    if (m_checkoutAvailable)
    {
        // The slide is cut off at once rather than played out, since the suggestion's panel takes
        // over now.
        stopStatistics();
        startCheckoutPanel();
    }
    else
        stopCheckoutPanel();
}

// ---- Panels

bool ZezovHud::scorePanelShowing() const
{
    // A closing panel is still playing but has lost its label mode, so its texts disappear as soon
    // as the closing starts.
    return m_scorePanel && m_scorePanel->playing && m_scorePanel->labelMode;
}

bool ZezovHud::checkoutPanelShowing() const
{
    return m_checkoutPanel && m_checkoutPanel->playing && m_checkoutPanel->labelMode;
}

bool ZezovHud::statisticsPanelShowing() const
{
    return m_statisticsPanel && m_statisticsPanel->playing && m_statisticsPanel->labelMode &&
           (m_statisticsShown == kCountsSlide || m_statisticsShown == kAveragesSlide);
}

void ZezovHud::showPanels(int32_t on)
{
    if (on)
    {
        startScorePanel();
        // Does nothing when neither player has a finish. The statistics are not started here; they
        // wait for showStatistics.
        startCheckoutPanel();
        return;
    }
    stopPanel(m_scorePanel.get());
    stopCheckoutPanel();
    stopPanel(m_statisticsPanel.get());
    m_statisticsShown = kNoStatistics;
}

void ZezovHud::showStatistics(int32_t on)
{
    if (!on)
    {
        stopPanel(m_statisticsPanel.get());
        // Turning the statistics off must not drop the mark of a checkout suggestion, which would
        // let a slide start over it.
        if (m_statisticsShown != kCheckoutShowing)
            m_statisticsShown = kNoStatistics;
        return;
    }
    // Ignored while a suggestion or a slide holds the place, so repeated calls neither restart the
    // slide nor pick another.
    if (m_statisticsShown != kNoStatistics)
        return;
    startStatisticsSlide(static_cast<int32_t>(randomIntRange(kCountsSlide, kAveragesSlide)));
}

void ZezovHud::hideAll()
{
    const auto stopAtOnce = [](GsFlashMovie* movie)
    {
        if (movie)
            movie->resetPlayback();
    };
    // Which panels were up has to be noted before the resets below, because these tests read the
    // movies' playing state. The marks are only set here, so hiding twice does not lose them.
    if (scorePanelShowing())
        m_scoreWasHidden = 1;
    if (checkoutPanelShowing())
        m_checkoutWasHidden = 1;
    stopAtOnce(m_scorePanel.get());
    stopAtOnce(m_checkoutPanel.get());
    stopAtOnce(m_statisticsPanel.get());
    stopAtOnce(m_arrow.get());
    m_statisticsShown = kNoStatistics;
}

// A panel that shows keeps playing; one that is playing out after being turned off is sent
// back to its loop instead of being left to end.
void ZezovHud::startScorePanel()
{
    GsFlashMovie* movie = m_scorePanel.get();
    if (!movie || scorePanelShowing())
        return;
    // Taken before restartMovie changes the playing state; both the restart and the jump below
    // depend on the old value.
    const bool restart = !movie->playing;
    if (restart)
        restartMovie(*movie);
    movie->playLabels("set_legs", "set_legs_loop");
    // A panel that hideAll took away comes back at its label's time instead of running again from
    // time 0.
    if (restart && m_scoreWasHidden)
        if (const GsFlashLabel* label = movie->findLabel("set_legs"))
            movie->setFrame(label->time);
    m_scoreWasHidden = 0;
    // The arrow is replayed with the panel because hideAll resets it too and keeps no mark for it.
    playArrow();
}

void ZezovHud::startCheckoutPanel()
{
    GsFlashMovie* movie = m_checkoutPanel.get();
    if (!movie || !m_checkoutAvailable)
        return;
    // Set even if the panel is already up: while this value stands, showStatistics starts no
    // slide.
    m_statisticsShown = kCheckoutShowing;
    if (checkoutPanelShowing())
        return;
    const bool restart = !movie->playing;
    if (restart)
        restartMovie(*movie);
    movie->playLabels("checkout", "checkout_loop");
    if (restart && m_checkoutWasHidden)
        if (const GsFlashLabel* label = movie->findLabel("checkout"))
            movie->setFrame(label->time);
    m_checkoutWasHidden = 0;
}

void ZezovHud::startStatisticsSlide(int32_t slide)
{
    // Both slides use the same movie and labels; this value alone decides which headings and
    // numbers are printed on it.
    m_statisticsShown = slide;
    GsFlashMovie* movie = m_statisticsPanel.get();
    if (!movie)
        return;
    restartMovie(*movie);
    movie->playLabels("checkout", "checkout_loop");
}

// Clearing the label loop lets the movie play its closing frames and stop by itself.
void ZezovHud::stopPanel(GsFlashMovie* movie)
{
    if (movie && movie->playing)
        movie->labelMode = 0;
}

void ZezovHud::stopCheckoutPanel()
{
    stopPanel(m_checkoutPanel.get());
    // With the suggestion gone, the statistics slides may show again.
    if (m_statisticsShown == kCheckoutShowing)
        m_statisticsShown = kNoStatistics;
}

void ZezovHud::stopStatistics()
{
    // Stops on the spot, unlike stopPanel, which lets the closing frames run.
    if (m_statisticsPanel)
        m_statisticsPanel->resetPlayback();
    if (m_statisticsShown != kCheckoutShowing)
        m_statisticsShown = kNoStatistics;
}

// Plays the arrow's section for the turn and holds on the label after it (or runs to the
// movie's end when the section is the last).
void ZezovHud::playArrow()
{
    GsFlashMovie* movie = m_arrow.get();
    if (!movie)
        return;
    const BcString name = m_turn == 1 ? "arrow_2_to_arrow_1" : "arrow_1_to_arrow_2";
    const GsFlashLabel* label = movie->findLabel(name);
    restartMovie(*movie);
    // The section is to end by stopTime, not by a label loop.
    movie->labelMode = 0;
    if (!label)
    {
        movie->gotoLabel(name); // reports the missing label and holds where it is
        return;
    }
    movie->setFrame(label->time);
    const GsFlashLabel* next = nullptr;
    // The labels are searched without relying on their order: for a section at time 10 and others
    // at 40, 5 and 25, the result is 25. The strict comparison leaves out the section's own label.
    for (const GsFlashLabel& other : movie->labels())
        if (other.time > label->time && (!next || other.time < next->time))
            next = &other;
    // Without a later label stopTime keeps the 0 that restartMovie gave it.
    if (next)
        movie->stopTime = next->time;
}

// ---- Texts

void ZezovHud::update()
{
    if (m_font)
    {
        // The font holds a pointer to its print state. It is lent this object's own state while
        // the panels print and gets the earlier one back afterwards, so other users of the font
        // see no change.
        GsFontPrintState* before = &m_font->printState();
        m_font->setPrintState(&m_printState);
        if (scorePanelShowing())
            printScorePanel();
        if (statisticsPanelShowing())
            printStatistics();
        m_font->setPrintState(before);
    }
    // Kept outside the font block, as the marker needs the bitmap but no font.
    if (scorePanelShowing())
        drawTurnMarker();
}

void ZezovHud::printText(float x, float y, int32_t flags, const char* text)
{
    // Takes effect because update has made m_printState the font's current state, so this must be
    // called only between update's two switches.
    m_printState.flags = flags;
    m_font->printText(x, y, 0.0f, 0.0f, kDepth, text);
}

float ZezovHud::textWidth(const GsFont& font, const char* text)
{
    int64_t width = 0;
    // Measures the first line only, and a null text has width 0. The cast keeps characters above
    // 127 from becoming negative indices.
    for (const char* p = text ? text : ""; *p && *p != '\n'; ++p)
        width += font.charWidth(static_cast<uint8_t>(*p));
    return static_cast<float>(width);
}

BcString ZezovHud::shortenedToWidth(const GsFont& font, const char* text, float width)
{
    BcString shown(text ? text : "");
    if (textWidth(font, shown.c_str()) <= width)
        return shown;
    const float stop = static_cast<float>(font.charWidth('.'));
    std::string start(shown.c_str());
    // Room for the full stop is reserved while cutting, and trailing spaces go too. With 10-pixel
    // characters, a 5-pixel stop and a width of 60, "Left Hand" is cut to "Left " and then to
    // "Left", giving "Left.". If nothing fits, the stop alone remains, even if it is wider than
    // the room.
    while (!start.empty() && (textWidth(font, start.c_str()) + stop > width || start.back() == ' '))
        start.pop_back();
    start.push_back('.');
    return BcString(start.c_str());
}

void ZezovHud::printFitted(float x, float y, float end, const char* text)
{
    const float room = end - x;
    // Without the small font the text is printed at full size, even if it runs past its end.
    if (!m_smallFont || textWidth(*m_font, text) <= room)
    {
        printText(x, y, kMenuPrintFlags, text);
        return;
    }
    // The small font's line sits on the same middle as the menu font's.
    const float lower =
        (static_cast<float>(m_font->maxHeight()) - static_cast<float>(m_smallFont->maxHeight())) *
        0.5f;
    const BcString shown = shortenedToWidth(*m_smallFont, text, room);
    // The small font needs its own switch and restore, as update has switched only the menu font.
    GsFontPrintState* before = &m_smallFont->printState();
    m_smallFont->setPrintState(&m_printState);
    m_printState.flags = kMenuPrintFlags;
    m_smallFont->printText(x, y + lower, 0.0f, 0.0f, kDepth, shown.c_str());
    m_smallFont->setPrintState(before);
}

// Each text of a row ends 8 pixels short of the next one's place (the last by the panel's
// frame): a text too long for its column (a name the player typed) is printed smaller, or
// shortened, rather than run into the column beside it.
void ZezovHud::printScorePanel()
{
    const bool checkout = m_checkoutAvailable && checkoutPanelShowing();
    // The heading row and the player rows have different column starts, hence two limits. The
    // round's name must end by 461 with a sets column and by 514 without one.
    const float afterName = (m_setsShown ? kSetsHeadingX : kLegsHeadingX) - kTextGap;
    printFitted(kNameX, kHeadingY, afterName, currentRound().name.c_str());
    if (m_setsShown)
        printFitted(kSetsHeadingX, kHeadingY, kLegsHeadingX - kTextGap, gameText(kSetsHeading));
    printFitted(kLegsHeadingX, kHeadingY, kScorePanelTextEnd, gameText(kLegsHeading));
    if (checkout)
        printFitted(kCheckoutHeadingX, kHeadingY, kCheckoutPanelTextEnd,
                    gameText(kCheckoutHeading));
    // For the players' names the limits are 472 and 521, which leaves 137 or 186 pixels from x
    // 335.
    const float afterRowName = (m_setsShown ? kSetsX : kLegsX) - kTextGap;
    for (int i = 0; i < 2; ++i)
    {
        printFitted(kNameX, kRowY[i], afterRowName, m_names[i].c_str());
        if (m_setsShown)
            printFitted(kSetsX, kRowY[i], kLegsX - kTextGap, m_setsTexts[i].c_str());
        printFitted(kLegsX, kRowY[i], kScoreX - kTextGap, m_legsTexts[i].c_str());
        // The remaining score keeps the menu font: its place at the panel's right edge is the
        // panel's to give.
        printText(kScoreX, kRowY[i], kMenuPrintFlags, m_scoreTexts[i].c_str());
        if (checkout)
            printText(kCheckoutX, kRowY[i], kCentredOnPoint, m_checkoutTexts[i].c_str());
    }
}

void ZezovHud::printStatistics()
{
    const auto column = [&](int c, float y, const char* text)
    {
        // Sets the flags directly instead of going through printText, which passes no box to
        // centre in.
        m_printState.flags = kCentredInBox;
        m_font->printText(kStatisticsX[c], y, kStatisticsWidth, kStatisticsHeight, kDepth, text);
    };
    const bool counts = m_statisticsShown == kCountsSlide;
    static constexpr const char* kCountHeadings[3] = {"100+", "140+", "180"};
    for (int c = 0; c < 3; ++c)
        column(c, kHeadingY, counts ? kCountHeadings[c] : gameText(kAverageHeadings[c]));
    for (int i = 0; i < 2; ++i)
    {
        const PlayerProfile* profile = m_profiles[i];
        // A side without a profile leaves its row blank; the headings and the other row still
        // print.
        if (!profile)
            continue;
        BcString texts[3];
        if (counts)
        {
            texts[0].format("%d", static_cast<int>(profile->visits100To139()));
            texts[1].format("%d", static_cast<int>(profile->visits140To179()));
            texts[2].format("%d", static_cast<int>(profile->visits180()));
        }
        else
        {
            // Averages are rounded to whole numbers to suit the narrow columns, so 25.6 shows as
            // "26".
            texts[0].format("%.0f", static_cast<double>(profile->averagePerDart()));
            texts[1].format("%.0f", static_cast<double>(profile->averagePerVisit()));
            texts[2].format("%d", static_cast<int>(profile->breaks()));
        }
        for (int c = 0; c < 3; ++c)
            column(c, kRowY[i], texts[c].c_str());
    }
}

void ZezovHud::drawTurnMarker()
{
    if (!m_whiteBitmap)
        return;
    m_turnMarker.setBitmap(m_whiteBitmap);
    // The turn picks the height, so the square sits beside the row of the player to throw.
    m_turnMarker.draw({kMarkerX, kMarkerY[m_turn], 0.0f}, 0.0f, 0, 1, 0);
}
