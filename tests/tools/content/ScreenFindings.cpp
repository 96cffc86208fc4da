/*
 * Files reported faults under their rule's text and answers, per rule, with the first lines kept
 * and the full count. A report passes the duplicate check, then raises the count, then is stored
 * while there is room, so the count can exceed the number of lines. A rule without reports reads
 * back as empty and zero.
 */
#include "tests/tools/content/ScreenFindings.h"

const std::vector<const char*>& ScreenFindings::rules()
{
    static const std::vector<const char*> all = {
        kTextOnScreen,    kTextInBox,        kTextOnPanel,
        kTextOverPicture, kTextsOverlap,     kInsideFrame,
        kTextWhole,       kClearOfBoard,     kApartOnRow,
        kHighlightPlain,  kNoOverlayInPause, kGlyphCells,
        kOneColourView,   kPlayersVisible,   kComputerBoardView,
        kTurnMarker,      kHighlightMoves,   kSoundSliders,
        kSetUpChoices,    kHudOffNumbers,    kBoardHiddenInPause,
        kMovingClear,     kDescriptionClear, kWordsTranslated,
        kWordsFromTable,  kScorePanelPlaces, kQuestionFramed,
        kPictureShown,    kFlaresBetween,    kHighlightSteady,
        kLetteringGround, kPanelOpaque,      kRulesOnPanel,
        kNameEntryKeys,   kStyleRow,         kWinnerShown,
        kLog};
    return all;
}

void ScreenFindings::add(const char* rule, const std::string& screen, const std::string& what)
{
    const std::string line = screen + ": " + what;
    // The key joins rule and line, so the same line may stand under two rules; a repeat leaves
    // here before it is counted.
    if (!m_seen.insert(std::string(rule) + "|" + line).second)
        return;
    ++m_counts[rule];
    std::vector<std::string>& kept = m_kept[rule];
    // With 40 lines kept, a 41st distinct finding raises the count to 41 but is not stored.
    if (kept.size() < kKept)
        kept.push_back(line);
}

const std::vector<std::string>& ScreenFindings::of(const char* rule) const
{
    // Static because a reference to it is returned.
    static const std::vector<std::string> none;
    const auto found = m_kept.find(rule);
    return found == m_kept.end() ? none : found->second;
}

size_t ScreenFindings::countOf(const char* rule) const
{
    const auto found = m_counts.find(rule);
    return found == m_counts.end() ? 0 : found->second;
}

void ScreenFindings::visited(const std::string& screen)
{
    if (m_screenSet.insert(screen).second)
        m_screens.push_back(screen);
}
