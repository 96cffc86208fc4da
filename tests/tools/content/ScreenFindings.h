/*
 * Collects the faults that screen checks report and names the rules they are reported under. A
 * check passes one of the text constants with the screen and the fault; that text is both the
 * wording of the rule and the key under which lines and counts are stored. Visits are recorded by
 * a separate call: reporting a fault does not mark its screen as visited, so a check has to make
 * both calls. That way a screen without faults can be told from one no check ran on.
 */
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

// What a tour of the screens found wrong, rule by rule. The same finding on the same screen
// is kept once; each rule keeps its first findings and counts the rest.
class ScreenFindings
{
public:
    // The maps compare these texts by content, not by address, so an equal string finds the same
    // entry. Two constants with the same wording would share one count and one list.
    static constexpr const char* kTextOnScreen = "every text lies wholly on the screen";
    static constexpr const char* kTextInBox = "every text lies inside the box it was printed in";
    static constexpr const char* kTextOnPanel = "every text lies inside a panel";
    static constexpr const char* kTextOverPicture = "no text is printed over a picture";
    static constexpr const char* kTextsOverlap = "no two texts overlap";
    static constexpr const char* kInsideFrame =
        "every text, and every picture on a panel, is at least 2 px inside its panel's frame";
    static constexpr const char* kTextWhole = "no text shows a glyph cut in part";
    static constexpr const char* kDescriptionClear =
        "nothing drawn over a menu's description covers any of it";
    static constexpr const char* kWordsTranslated =
        "every word shown, printed or in a picture, is the language's own";
    static constexpr const char* kScorePanelPlaces =
        "the score panel's texts stand at their places, in the menu font";
    static constexpr const char* kApartOnRow =
        "no two texts, and no text and picture, overlap or come closer than 8 px on a row";
    static constexpr const char* kClearOfBoard =
        "no picture of the side panels lies on the board or its numbers";
    static constexpr const char* kHighlightPlain =
        "the highlighted item differs plainly from the others";
    static constexpr const char* kNoOverlayInPause =
        "no aiming overlay (crosshair, power meter) shows while a pause panel or the match's "
        "result screen is open";
    static constexpr const char* kFlaresBetween =
        "in every frame the lens flares draw over the 3-D scene and under everything drawn on "
        "the screen";
    static constexpr const char* kGlyphCells = "no glyph reads ink outside its own cell";
    static constexpr const char* kOneColourView =
        "no view is more than 80% one colour for more than 0.25 s";
    static constexpr const char* kPlayersVisible = "both players are visible during the walk-on";
    static constexpr const char* kComputerBoardView =
        "the computer's board view shows the board while it aims";
    static constexpr const char* kTurnMarker = "the turn arrow and square mark the thrower";
    static constexpr const char* kHighlightMoves = "the name-entry highlight moves with the cursor";
    static constexpr const char* kSoundSliders =
        "every sound slider has its label and shows its level";
    static constexpr const char* kSetUpChoices =
        "each set-up label stands beside its control, and the chosen value is framed there";
    static constexpr const char* kHudOffNumbers = "no board number lies under a HUD picture";
    static constexpr const char* kBoardHiddenInPause =
        "nothing of the board is legible through a pause or rules panel";
    static constexpr const char* kMovingClear =
        "a moving picture never crosses a text or a picture of the side panels";
    static constexpr const char* kWordsFromTable =
        "every visible word is in one of the language's string tables";
    static constexpr const char* kQuestionFramed =
        "every question's box stays opaque and frames the chosen answer over it, in every frame";
    static constexpr const char* kPictureShown =
        "the trophy cabinet's trophy and badge, and the options' logo, show uncovered";
    static constexpr const char* kHighlightSteady =
        "the highlighted item stays marked, and the others not, over a whole blink period";
    static constexpr const char* kLetteringGround =
        "light lettering, printed or in a picture, stands on a ground that is not near-white";
    static constexpr const char* kPanelOpaque =
        "a panel of the front end hides what is drawn under it: nothing shows through";
    static constexpr const char* kRulesOnPanel =
        "the rules page's text stands on its panel, not straight over the board";
    static constexpr const char* kNameEntryKeys =
        "in the name entry Backspace rubs out the last letter and keeps the rest of the name";
    static constexpr const char* kStyleRow =
        "the player editor's style row names the throwing style in force";
    static constexpr const char* kWinnerShown =
        "a party game's end names its winner and marks the winner's corner label";
    static constexpr const char* kLog = "no missing asset and no error logged";

    // The list is written out by hand in the source file: a new constant must be added there too,
    // or it is missing here although add() accepts it. Its order differs from that of the
    // declarations.
    static const std::vector<const char*>& rules();

    // `rule` must not be null, since a std::string is built from it. It is not checked against
    // rules().
    void add(const char* rule, const std::string& screen, const std::string& what);
    // Lines come in the order reported, as "screen: what". For a rule with no findings yet the
    // result is a shared empty list, so a reference taken then does not show findings added later.
    const std::vector<std::string>& of(const char* rule) const;
    // Counts distinct findings, those beyond the kept lines included.
    size_t countOf(const char* rule) const;
    // Every screen a check ran on, in the order first visited.
    void visited(const std::string& screen);
    const std::vector<std::string>& screens() const { return m_screens; }

private:
    // The limit holds per rule, so one rule with many findings cannot crowd out another's.
    static constexpr size_t kKept = 40;
    std::map<std::string, std::vector<std::string>> m_kept;
    std::map<std::string, size_t> m_counts;
    // Also holds the keys of findings that were counted but not stored, so their repeats are not
    // counted again.
    std::set<std::string> m_seen;
    std::vector<std::string> m_screens;
    // Answers whether a screen is already in m_screens; the vector alone keeps the order, so the
    // two must change together.
    std::set<std::string> m_screenSet;
};
