/*
 * Compares what the recorder logged for a frame, its prints and quads, with the winner the party
 * game keeps, and returns one sentence per fault. The corner labels come first, since the later
 * search for the winner's name has to leave them out. Then the banner's quads give a band on the
 * screen, and the other HUD items and the winner's name are judged by where they stand relative to
 * it. Without a winner, a board or a banner the checks end early.
 */
#include "tests/tools/content/WinnerShown.h"

#include "game/party/PartyBoardDisplay.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayer.h"
#include "scene/GsScreenRecorder.h"
#include "tests/tools/content/ScreenLooks.h"
#include "tests/tools/content/ScreenPictures.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{

using Rect = GsScreenRecorder::Rect;

// In these modes winner() is a side, 0 or 1, and not a player's row.
bool cricketMode(int32_t mode)
{
    return mode == PartyPlayer::kCricketUs || mode == PartyPlayer::kCricketUk;
}

// Edges that merely touch don't count, and neither does a rectangle without width, such as the
// inside-out bounds of a print with no glyphs.
bool crossesBand(const Rect& r, float top, float bottom)
{
    return r.bottom > top && r.top < bottom && r.right > r.left;
}

Rect glyphBounds(const GsScreenRecorder::Print& print)
{
    Rect bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (const GsScreenRecorder::Glyph& glyph : print.glyphs)
    {
        // A shadow is offset from its letter and would stretch the bounds.
        if (glyph.shadow)
            continue;
        bounds.left = std::min(bounds.left, glyph.quad.left);
        bounds.top = std::min(bounds.top, glyph.quad.top);
        bounds.right = std::max(bounds.right, glyph.quad.right);
        bounds.bottom = std::max(bounds.bottom, glyph.quad.bottom);
    }
    return bounds;
}

} // namespace

std::vector<std::string> WinnerShown::faults(const PartyGameState& party,
                                             const GsScreenRecorder& recorder,
                                             ScreenPictures& pictures, const ScreenLooks& looks)
{
    std::vector<std::string> found;
    const int32_t winner = party.winner();
    const PartyBoardDisplay* board = party.boardDisplay();
    if (winner < 0 || !board)
        return {"the game is over and no winner is kept"};
    const int32_t mode = party.mode();
    const bool cricket = cricketMode(mode);
    // The winner's rows of the side panel: its player's, or its side's players'.
    std::set<int32_t> winners;
    // Cricket sides alternate by row: with four players, side 0 has rows 0 and 2, and side 1 has
    // rows 1 and 3.
    for (int32_t row = 0; row < party.playerCount(); ++row)
        if (cricket ? (row & 1) == winner : row == winner)
            winners.insert(row);
    const std::string who =
        cricket ? "side " + std::to_string(winner + 1) : "player " + std::to_string(winner + 1);

    // The corner labels, and how bright each is lettered: the current row's label is white,
    // the others a darker colour.
    std::vector<const GsScreenRecorder::Print*> labels;
    std::vector<std::pair<double, int32_t>> levels;
    for (int32_t row = 0; row < party.playerCount(); ++row)
    {
        float x = 0.0f, y = 0.0f;
        PartyBoardDisplay::nameAnchor(mode, row, x, y);
        const std::string name = board->name(row).c_str();
        for (const GsScreenRecorder::Print& print : recorder.prints())
        {
            // Both the text and the anchor must match, within half a unit, so the same name
            // printed elsewhere, by the banner for instance, is not taken for a corner label.
            if (print.text != name || std::fabs(print.x - x) > 0.5f ||
                std::fabs(print.y - y) > 0.5f)
                continue;
            labels.push_back(&print);
            const ScreenLooks::Lettering seen = looks.lettering(pictures, print, {});
            // A label with no visible letter pixels gets no level, but it stays in `labels` and so
            // cannot name the winner later.
            if (seen.letterPixels > 0)
                levels.emplace_back(seen.letterLevel, row);
        }
    }
    // Reverse iterators put the brightest label first. That one must be a winner's, and each
    // loser's must lie at least kMarkLevels below it: with the winner at 250, a loser at 225 is a
    // fault and one at 220 is not. In cricket the winners' partner may be darker, as the brightest
    // label alone has to be theirs.
    std::sort(levels.rbegin(), levels.rend());
    if (levels.empty())
        found.push_back("no corner label is shown");
    else if (!winners.count(levels.front().second))
        found.push_back("the corner label of player " + std::to_string(levels.front().second + 1) +
                        ", not of the winning " + who + ", is marked");
    else
        for (size_t i = 1; i < levels.size(); ++i)
            if (!winners.count(levels[i].second) &&
                levels.front().first - levels[i].first < kMarkLevels)
                found.push_back("the corner label of the winning " + who +
                                " is lettered no brighter than player " +
                                std::to_string(levels[i].second + 1) + "'s");

    // The banner's band, and the winner's name or item by it.
    const GsFlashMovie* banner = party.hudItem(PartyGameState::kHudWinner);
    // The band starts inside out, so `bottom < top` still holds afterwards if no banner quad was
    // solid enough to count.
    float top = 1e9f, bottom = -1e9f, bannerLeft = 1e9f, bannerRight = -1e9f;
    for (const GsScreenRecorder::Quad& quad : recorder.quads())
        if (banner && quad.source == banner && quad.alpha >= 0.5f)
        {
            const Rect solid = pictures.solid(quad);
            if (solid.right <= solid.left)
                continue;
            top = std::min(top, solid.top);
            bottom = std::max(bottom, solid.bottom);
            bannerLeft = std::min(bannerLeft, solid.left);
            bannerRight = std::max(bannerRight, solid.right);
        }
    if (bottom < top)
    {
        found.push_back("no winner banner is drawn");
        return found;
    }
    // No other popup of the HUD stands under or over the banner.
    const GsFlashMovie* item =
        party.hudItem((cricket ? PartyGameState::kHudSide : PartyGameState::kHudPlayer) + winner);
    for (const GsScreenRecorder::Quad& quad : recorder.quads())
    {
        // The limit is lower than the banner's 0.5: a half-faded popup already disturbs the
        // banner, while the banner itself has to be clearly visible. The winner's own item is
        // exempt, as it belongs there.
        if (!quad.source || quad.source == banner || quad.source == item || quad.alpha < 0.3f)
            continue;
        bool hud = false;
        // Quads from sources outside the party's HUD, such as the scenery, may overlap the banner
        // freely.
        for (int32_t i = 0; i < PartyGameState::kHudItemCount && !hud; ++i)
            hud = party.hudItem(i) == quad.source;
        const Rect solid = pictures.solid(quad);
        if (hud && solid.right > solid.left && solid.bottom > top && solid.top < bottom &&
            solid.right > bannerLeft && solid.left < bannerRight)
            found.push_back("the HUD's \"" + quad.owner + "\" shows across the winner banner");
    }
    // The band is widened only now, so popups were measured against the banner itself and names
    // get the extra room: a band from 200 to 260 becomes 152 to 308.
    top -= kBannerReach;
    bottom += kBannerReach;
    bool named = false;
    for (const GsScreenRecorder::Print& print : recorder.prints())
    {
        // Labels are recognised by address, as `labels` points into the recorder's own list of
        // prints.
        if (std::find(labels.begin(), labels.end(), &print) != labels.end() ||
            !crossesBand(glyphBounds(print), top, bottom))
            continue;
        // An empty name is passed over because find() would match it in any text. The name may be
        // part of a longer print, and in cricket one player of the winning side is enough.
        for (const int32_t row : winners)
            named = named || (!board->name(row).isEmpty() &&
                              print.text.find(board->name(row).c_str()) != std::string::npos);
    }
    // The winner's HUD item serves as well as a printed name, if it is at least half opaque and
    // reaches into the widened band.
    for (const GsScreenRecorder::Quad& quad : recorder.quads())
        named = named || (item && quad.source == item && quad.alpha >= 0.5f &&
                          crossesBand(pictures.solid(quad), top, bottom));
    if (!named)
        found.push_back("nothing by the winner banner names the winning " + who);
    return found;
}
