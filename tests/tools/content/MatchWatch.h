#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ScreenTour;
class ZezovGameState;

// Watches a match frame by frame as a player would, from the moment its venue has loaded:
// - no view (each half of the split view on its own, the whole screen otherwise; above the
//   score panel while it shows) stays 80% one colour for longer than a quarter of a second
//   (the pause and the result table excepted);
// - during the walk-ons each player is seen for half a second at least: the box it stands in,
//   as its view's camera projects it, lies in the view and is not one colour;
// - whenever a player aims with the score panel showing, the turn arrow and the white turn
//   square stand on that player's row, and the square is seen (white where it is drawn);
// - whenever the computer aims, its board view (the split view's left half, above the HUD)
//   shows the board: the board's light beds take a share of it and no colour takes 80%.
// It also counts what the match went through (collections, the result screen).
class MatchWatch
{
public:
    // Frames of one colour a view may show (a quarter of a second at 60 frames a second).
    static constexpr int kOneColourFrames = 15;
    // Frames a player must be seen during the walk-ons (half a second).
    static constexpr int kWalkOnSeenFrames = 30;
    // The top of the score panel's place: views are judged above it while it shows.
    static constexpr int kScorePanelTop = 370;
    static constexpr double kOneColourShare = 0.8;
    // Frames of an aim before the turn marker is judged (the arrow moves in 200 ms).
    static constexpr int kMarkerFrames = 20;
    // The least share of the computer's board view that the board's light beds take (a
    // tenth of the view or more in every camera that shows the board).
    static constexpr double kLightBedShare = 0.04;

    MatchWatch(ScreenTour& tour, const std::string& screen);

    // Called after every frame.
    void frame();
    // Judges the walk-ons once the match is over.
    void finish();

    int collections() const { return m_collections; }
    int markersChecked() const { return m_markersChecked; }
    // Computer aims whose board view was judged, and those of them at a double or the bull.
    int computerAimsChecked() const { return m_computerAims; }
    int computerDoublesChecked() const { return m_computerDoubles; }
    // Frames the current aim has lasted (0 when nobody aims).
    int aimFrames() const { return m_aimFrames; }
    bool walkOnsSeen() const { return m_walkOnFrames > 0; }

    // The share of the most common colour (to 5 bits a channel) among the pixels of the
    // rectangle [x0, x1) x [y0, y1) of the frame shown last, every second pixel of every
    // second row.
    static double oneColourShare(ScreenTour& tour, int x0, int y0, int x1, int y1);

private:
    struct View
    {
        int x0, y0, x1, y1;
    };
    std::vector<View> views(const ZezovGameState& match) const;
    void checkViews(const ZezovGameState& match);
    void checkWalkOn(const ZezovGameState& match, int walking);
    void checkTurnMarker(const ZezovGameState& match);
    void checkComputerBoardView(const ZezovGameState& match);

    ScreenTour& m_tour;
    std::string m_screen;
    std::vector<int> m_oneColourRun;
    int m_walkOnFrames = 0;
    int m_seenFrames[2] = {0, 0};
    int m_aimFrames = 0;
    int m_lastPhase = -1;
    int m_collections = 0;
    int m_markersChecked = 0;
    int m_computerAims = 0;
    int m_computerDoubles = 0;
};
