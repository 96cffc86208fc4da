#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <cstdint>

class ZezovTopState;

// A single match started straight from the program's environment, before any menu:
// ZEZOV_QUICK_MATCH=<start>,<legs>,<sets>,<double in>,<opponent>[,<matches>] (say
// "301,1,1,0,6"). The game program hands the text over at start; the top state's first run
// asks start(), which fills and selects the quick-game record, puts roster entry 1 (the
// human's character, the player select's first choice) and the opponent into the two profiles
// and makes a QuickMatchState its child; when that finishes the next of the `matches` (1 by
// default) starts the same way, and after the last the program ends. Without a request, or
// with a bad one (logged), the game starts as usual.
class QuickMatch : public BcSingletonObject<QuickMatch>
{
    BC_DECLARE_CLASS(QuickMatch, BcSingletonObject<QuickMatch>)

public:
    static constexpr const char* kVariable = "ZEZOV_QUICK_MATCH";
    static constexpr const char* kVenue = "Environment1v2";
    // The human plays roster entry 1, as in the player select, which never offers entry 0.
    static constexpr int32_t kHumanRosterIndex = 1;
    // The most matches one request plays.
    static constexpr int32_t kMostMatches = 1000;

    struct Settings
    {
        int32_t startScore = 501; // 301, 501 or 701
        int32_t legsToWinSet = 1; // 1..9
        int32_t setsToWin = 1;    // 1..9
        int32_t doubleIn = 0;     // 0 or 1
        int32_t opponent = 1;     // roster index 1..10
        int32_t matches = 1;      // played one after another, 1..kMostMatches
    };

    QuickMatch() = default;
    ~QuickMatch() override = default;

    // Reads the five values and the optional sixth; false (with the reason in `why`) for
    // anything but five or six comma-separated whole numbers in their ranges.
    static bool parse(const char* text, Settings& out, BcString& why);
    // How widely the computer opponent of a roster index scatters, as the player select
    // sets it.
    static float opponentAccuracy(int32_t opponent);
    // Fills round 0 of the quick-game record (the venue as its second text), makes it the
    // current match of one human against the computer, and copies the two roster entries
    // into the profiles.
    static void prepare(ZezovTopState& top, const Settings& settings);

    // The variable's text, or null / empty for none.
    void request(const char* text);
    bool requested() const { return m_requested; }
    // Takes the request once: true when the match is now the top state's child; false
    // without a request or with a bad one, which is logged.
    bool start(ZezovTopState& top);
    // A match of the request has ended: true when another is to follow (the request is taken
    // again at the top state's next run), false after the last.
    bool matchEnded();

private:
    BcString m_text;
    bool m_requested = false;
    // Matches of the request still to end, counting the one being played.
    int32_t m_matchesLeft = 0;
};
