#pragma once

#include <string>
#include <vector>

class GsScreenRecorder;
class PartyGameState;
class ScreenLooks;
class ScreenPictures;

// A party game's end as a player sees it, judged from the frame shown and what was drawn:
// - the winner is named: the winner banner (HUD item "wins"/"win") is drawn, and the winner's
//   name (printed, or its player item: the winner's badge, or a cricket side's) stands by it,
//   within kBannerReach of its band, apart from the corner labels;
// - nothing else of the HUD (another popup: a new killer, a player out) shows across the
//   banner;
// - the winner is marked: of the side panel's corner labels (each player's name where the
//   panel prints it), the winner's is lettered brightest (the current row's white), kMarkLevels
//   brighter than any loser's (in the cricket modes, a label of the winning side's players).
class WinnerShown
{
public:
    // How far above and below the banner's band the winner's name may stand.
    static constexpr float kBannerReach = 48.0f;
    // How much brighter the marked label's letters are than another's.
    static constexpr double kMarkLevels = 30.0;

    // What is wrong with the frame shown at the end of `party`; empty when the winner is named
    // and marked. Asked while the party game is over (its winner is kept).
    static std::vector<std::string> faults(const PartyGameState& party,
                                           const GsScreenRecorder& recorder,
                                           ScreenPictures& pictures, const ScreenLooks& looks);
};
