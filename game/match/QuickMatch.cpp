/*
 * Turns a comma-separated text into matches that start without the menus. request keeps the text;
 * start takes it once, parses it, fills the top state's record and profiles through prepare and
 * hands over to a QuickMatchState. When that state leaves it calls matchEnded, which raises the
 * request again while matches remain. The same text is therefore parsed anew for each match, and
 * m_matchesLeft tells the first start from the later ones.
 */
#include "game/match/QuickMatch.h"

#include "base/BcLog.h"
#include "game/frontend/PlayerSelectMenuState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/QuickMatchState.h"

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

namespace
{

// The "Players" items of the roster's text columns 2 to 6: 11 items each from these.
constexpr uint32_t kColumnFirstItems[] = {12, 24, 36, 48, 60};

// Fills the roster's text columns from the "Players" table when nothing has filled them
// yet: a quick start has no language menu to do it.
void fillRosterColumns(ZezovTopState& top)
{
    // Index c fills column c + 1: entry 6 of the column starting at item 36 is item 42. The starts
    // lie 12 apart for 11 entries, so one item between two columns is not read.
    for (size_t c = 0; c < std::size(kColumnFirstItems); ++c)
    {
        std::vector<BcString>& column = top.playerRoster[c + 1];
        // Checked per column, because appending to a filled one would leave its entries twice.
        if (!column.empty() || !top.playersTable)
            continue;
        for (uint32_t i = 0; i < ZezovTopState::kRosterSize; ++i)
            column.emplace_back(top.playersTable->get(kColumnFirstItems[c] + i));
    }
}

} // namespace

bool QuickMatch::parse(const char* text, Settings& out, BcString& why)
{
    if (!text || !*text)
    {
        why = "it is empty";
        return false;
    }
    // Five values, and the number of matches as an optional sixth.
    int32_t values[6] = {0, 0, 0, 0, 0, 1};
    const char* at = text;
    int count = 0;
    while (count < 6)
    {
        char* end = nullptr;
        // strtol reports an overflow only through errno and does not clear it, so it is reset
        // before each value.
        errno = 0;
        const long value = std::strtol(at, &end, 10);
        // `end == at` means that no digits were found, as between the commas of "301,,1". The
        // limits also keep the value within int32_t for the cast below.
        if (end == at || errno != 0 || value < -100000 || value > 100000)
        {
            why.format("value %d is not a whole number", count + 1);
            return false;
        }
        values[count++] = static_cast<int32_t>(value);
        at = end;
        if (*at != ',')
            break;
        ++at;
    }
    // "301,1,1" ends here with a count of 3.
    if (count < 5)
    {
        why = "it needs five values separated by commas";
        return false;
    }
    // After a sixth value and its comma the loop stops with `at` on the seventh, as in
    // "301,1,1,0,6,2,9".
    if (*at != '\0')
    {
        why = "it has more than six values";
        return false;
    }
    Settings s;
    s.startScore = values[0];
    s.legsToWinSet = values[1];
    s.setsToWin = values[2];
    s.doubleIn = values[3];
    s.opponent = values[4];
    s.matches = values[5];
    // The first value out of range gives the reason; `out` is written only once all have passed,
    // so a failure leaves the caller's settings as they were.
    if (s.startScore != 301 && s.startScore != 501 && s.startScore != 701)
        why = "the start score must be 301, 501 or 701";
    else if (s.legsToWinSet < 1 || s.legsToWinSet > 9)
        why = "the legs to win a set must be 1 to 9";
    else if (s.setsToWin < 1 || s.setsToWin > 9)
        why = "the sets to win the match must be 1 to 9";
    else if (s.doubleIn != 0 && s.doubleIn != 1)
        why = "double in must be 0 or 1";
    else if (s.opponent < 1 || s.opponent > 10)
        why = "the opponent must be a roster number 1 to 10";
    else if (s.matches < 1 || s.matches > kMostMatches)
        why.format("the number of matches must be 1 to %d", static_cast<int>(kMostMatches));
    else
    {
        out = s;
        return true;
    }
    return false;
}

float QuickMatch::opponentAccuracy(int32_t opponent)
{
    switch (opponent)
    {
    case 1:
    case 3:
        return 0.7f;
    case 2:
    case 9:
        return 0.3f;
    case 5:
    case 8:
        return 0.5f;
    case 4:
    case 10:
        return 0.2f;
    // Opponents 6 and 7 come here and so get no scatter at all.
    default:
        return 0.0f;
    }
}

void QuickMatch::prepare(ZezovTopState& top, const Settings& s)
{
    Tournament& record = *top.quickGameRecord;
    record.setRound(0, BcString(), s.opponent, opponentAccuracy(s.opponent), s.doubleIn,
                    s.legsToWinSet, s.setsToWin, s.startScore);
    record.setSecondName(kVenue);
    // Assigned only after the round and the venue are set, so that the current match has both.
    top.currentMatch = record;
    top.gameType = ZezovTopState::kQuickGame;
    top.humanPlayers = 1;
    // The roster's texts have to be in place before its entries are copied into the profiles
    // below.
    fillRosterColumns(top);
    for (const auto& [index, profile] : {std::pair{kHumanRosterIndex, top.profiles[0].get()},
                                         std::pair{s.opponent, top.profiles[1].get()}})
    {
        PlayerSelectMenuState::copyRosterEntry(top, index, *profile);
        profile->setOptionWord2(0);
    }
}

void QuickMatch::request(const char* text)
{
    m_requested = text && *text;
    m_text = m_requested ? text : "";
    // A count left from an earlier request is dropped, so the next start takes the number from the
    // new text.
    m_matchesLeft = 0;
}

bool QuickMatch::start(ZezovTopState& top)
{
    if (!m_requested)
        return false;
    // Cleared before parsing, so a bad text is logged once and not at every run of the top state.
    m_requested = false;
    Settings settings;
    BcString why;
    if (!parse(m_text.c_str(), settings, why))
    {
        logError("QuickMatch: %s=\"%s\" is not used: %s (say \"301,1,1,0,6\"); the game starts "
                 "as usual\n",
                 kVariable, m_text.c_str(), why.c_str());
        return false;
    }
    // The first match of a request sets the count; each later one is one of them.
    if (m_matchesLeft == 0)
        m_matchesLeft = settings.matches;
    prepare(top, settings);
    logMessage("QuickMatch: %d, %d legs, %d sets, double in %d, %s against %s at \"%s\"",
               static_cast<int>(settings.startScore), static_cast<int>(settings.legsToWinSet),
               static_cast<int>(settings.setsToWin), static_cast<int>(settings.doubleIn),
               top.profiles[0]->name().c_str(), top.profiles[1]->name().c_str(), kVenue);
    top.restartFrontEnd = 0;
    top.loadingScreen = 1;
    top.changeState(new QuickMatchState(), 0);
    return true;
}

bool QuickMatch::matchEnded()
{
    // With 3 matches, the first two ends leave 2 and 1 and ask for another; the third leaves 0 and
    // returns false.
    if (m_matchesLeft > 0)
        --m_matchesLeft;
    if (m_matchesLeft == 0)
        return false;
    m_requested = true;
    return true;
}
