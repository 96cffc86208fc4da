#include "tools/content/ContentMovies.h"

#include "tools/content/ContentImage.h"
#include "tools/content/ContentKeyboard.h"
#include "tools/content/ContentLettering.h"
#include "tools/content/ContentMovieArt.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentPanels.h"
#include "tools/content/ContentScreenLayer.h"

#include <algorithm>
#include <array>
#include <string>

namespace content
{

namespace
{

using Quads = std::vector<ContentQuad>;
using Art = ContentMovieArt;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGold = 0xFFFFC040u;
// The highlight bars sort over their menu's panels (16 above the screen layer's base,
// ContentScreenLayer::kPanels) and under the texts (40 above it): shaders of one sort order draw
// in the reverse order of their loading, so a bar of the panels' own order would lie under the
// panel it was loaded after, a faint glow through it.
constexpr int kHighlightSortOrder = ContentScreenLayer::order(20);
// The name entry's key caps lie on the keyboard's panel: they sort over it and under the
// highlight that frames the key chosen.
constexpr int kKeyCapSortOrder = ContentScreenLayer::order(18);

ContentQuad quad(int texture, float left, float top, float right, float bottom,
                 uint32_t colour = kWhite)
{
    return {texture, left, top, right, bottom, colour};
}

Quads join(Quads a, const Quads& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Where the description band starts: the menus print their description at y 375 (the accents
// of capitals from 375), the tournament's round screen the lines of its rules down to 370 on
// the panel above.
constexpr float kBandTop = 372.0f;
// The career's table runs lower; its description is printed 25 further down.
constexpr float kCareerBandTop = 392.0f;

// The title strip and the description band every menu prints on.
Quads menuBands(ContentMovie& movie, float bandTop = kBandTop)
{
    return {quad(movie.texture(Art::kTitleStrip), 40, 40, 420, 80),
            quad(movie.texture(Art::kBand), 40, bandTop, 612, 468)};
}

// Makes `movie` a flash menu: a short opening, one section per option (its label, a highlight
// that pulses, its loop label), then "close" at the last loop, a fade and End.
//
// The closing starts at the last option's loop label, where a menu that closes jumps to. A
// looping section draws the frame at its loop label once before it jumps back, so the last
// option's loop would show the closing's unlit panels for one frame each time round. Two
// frames stand there: first the last option's dimmed highlight as the loop shows it, then
// the unlit panels. A step applies one frame at most and jumps back before its next, so the
// loop only ever draws the first; a jump there (the menu closing) lands on the second, the
// last frame at that time, and the closing shows no highlight of an option not chosen.
ContentMovie flashMenu(ContentMovie movie, const std::vector<std::string>& stems,
                       const Quads& panels, const std::vector<Quads>& highlights)
{
    movie.fade(0, 300, panels, true);
    uint32_t start = 300;
    Quads lastLoop = panels;
    for (std::size_t i = 0; i < stems.size(); ++i, start += 1000)
    {
        movie.label(stems[i], start);
        movie.frame(start, join(panels, highlights[i]));
        Quads dimmer;
        for (const ContentQuad& q : highlights[i])
            dimmer.push_back(faded(q, 0.9f));
        lastLoop = join(panels, dimmer);
        movie.frame(start + 500, lastLoop);
        movie.label(stems[i] + "_loop", start + 900);
    }
    const uint32_t close = start - 100;
    movie.label("close", close);
    movie.frame(close, lastLoop);
    movie.frame(close, panels);
    movie.fade(close + 100, close + 400, panels, false);
    movie.end(close + 400);
    return movie;
}

std::vector<std::string> numbered(const std::string& stem, int count)
{
    std::vector<std::string> stems;
    for (int i = 1; i <= count; ++i)
        stems.push_back(stem + std::to_string(i));
    return stems;
}

// Where the menu base prints n option labels: the first y, the step and each x.
struct ItemRow
{
    float x, y;
};

std::vector<ItemRow> itemRows(int n)
{
    static const float kFirst[8] = {0, 210, 185, 155, 126, 98, 93, 80};
    static const float kStep[8] = {0, 0, 60, 60, 60, 60, 50, 50};
    static const std::array<std::vector<float>, 8> kX = {{{},
                                                          {430},
                                                          {430, 430},
                                                          {410, 430, 420},
                                                          {400, 430, 430, 420},
                                                          {400, 420, 430, 420, 400},
                                                          {380, 410, 430, 430, 412, 380},
                                                          {380, 410, 430, 440, 430, 410, 380}}};
    std::vector<ItemRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({kX[static_cast<std::size_t>(n)][static_cast<std::size_t>(i)],
                        kFirst[n] + kStep[n] * static_cast<float>(i)});
    return rows;
}

// "Menu_1" to "Menu_6": the options on an arc at the right, a bar behind the highlighted one.
// The options' panel starts just left of the leftmost label, so that the panels the screens
// show beside it (statistics, rankings, results) have the room up to there, and it ends above
// the description band; the bars stay inside it. It reaches 6 pixels from the screen's right
// edge, so that the longest labels ("Open kampioenschap") keep clear of its rim.
ContentMovie numberedMenu(int n)
{
    ContentMovie movie("Menu_" + std::to_string(n));
    const int bar = movie.texture(Art::kBar, kHighlightSortOrder);
    const std::vector<ItemRow> rows = itemRows(n);
    Quads panels = menuBands(movie, n == 4 ? kCareerBandTop : kBandTop);
    float left = rows.front().x;
    for (const ItemRow& row : rows)
        left = std::min(left, row.x);
    // The fine-rimmed panel: the last label's ink reaches 18 below its row, and with the
    // plain panel's rim (a 32nd of the height) the six options' last label lay on the frame.
    const int options = movie.texture(Art::kPanelFine);
    panels.push_back(quad(options, left - 10, rows.front().y - 10, 634, rows.back().y + 27));
    std::vector<Quads> highlights;
    for (const ItemRow& row : rows)
        highlights.push_back(
            {quad(bar, row.x - 8, row.y - 4, 626.0f, row.y + 22, kGold)});
    return flashMenu(std::move(movie), numbered("option", n), panels, highlights);
}

// A menu of one option, "menu", framing a picture that scrolls up and down.
struct Rect
{
    float left, top, right, bottom;
};

// Without bands the arrows stand above and below the picture; with them, the description band
// leaves no room below it, and they stand at its left, by its top and its bottom.
ContentMovie pictureMenu(const std::string& name, Rect picture, const std::vector<Rect>& panelRects,
                         bool bands)
{
    ContentMovie movie(name);
    const auto [left, top, right, bottom] = picture;
    // The fine-rimmed panel: the texts printed from x 90 on the panels from x 80 lay on the
    // plain one's rim (a 32nd of their 282 pixels).
    const int panel = movie.texture(Art::kPanelFine);
    const int frame = movie.texture(Art::kFrame);
    const int arrow = movie.texture(Art::kArrowUp);
    const int arrowDown = movie.texture(Art::kArrowDown);
    Quads panels = bands ? menuBands(movie) : Quads();
    for (const Rect& r : panelRects)
        panels.push_back(quad(panel, r.left, r.top, r.right, r.bottom));
    panels.push_back(quad(frame, left - 8, top - 8, right + 8, bottom + 8));
    const float middle = (left + right) / 2;
    const float beside = left - 24;
    const Quads arrows =
        bands ? Quads{quad(arrow, beside - 14, top, beside + 14, top + 28, kGold),
                      quad(arrowDown, beside - 14, bottom - 28, beside + 14, bottom, kGold)}
              : Quads{quad(arrow, middle - 14, top - 40, middle + 14, top - 12, kGold),
                      quad(arrowDown, middle - 14, bottom + 12, middle + 14, bottom + 40, kGold)};
    return flashMenu(std::move(movie), {"menu"}, panels, {arrows});
}

ContentMovie keyboardMenu()
{
    ContentMovie movie("Keyboard");
    const int panel = movie.texture(Art::kPanel);
    const int key = movie.texture(Art::kKey, kKeyCapSortOrder);
    const int ok = movie.texture(Art::kKeyOk, kKeyCapSortOrder);
    const int bar = movie.texture(Art::kBar, kHighlightSortOrder);
    Quads panels = menuBands(movie);
    panels.push_back(quad(panel, 160, 100, 500, 146));
    panels.push_back(quad(panel, 86, 146, 604, 356));
    // The character keys where the name entry prints them: rows of 10, 10, 9 and 8.
    const float rowX[4] = {0.0f, 0.08f, 0.14f, 0.21f};
    const float rowY[4] = {0.0f, -0.16f, -0.33f, -0.5f};
    const int rowKeys[4] = {10, 10, 9, 8};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < rowKeys[row]; ++column)
        {
            const float x = (rowX[row] + 0.125f * static_cast<float>(column)) * 320.0f + 105.0f;
            const float y = 160.0f - rowY[row] * 240.0f;
            panels.push_back(quad(key, x - 9, y - 6, x + 25, y + 28));
        }
    const auto cap = [](int texture, const ContentKeyCap& at)
    { return quad(texture, at.left, at.top, at.right, at.bottom); };
    panels.push_back(cap(key, kDelCap));
    panels.push_back(cap(ok, kDoneCap));
    panels.push_back(cap(key, kCapsCap));
    panels.push_back(cap(key, kSpaceCap));
    panels.push_back(cap(key, kClearCap));
    return flashMenu(std::move(movie), {"option_1"}, panels,
                     {{quad(bar, 160, 146, 500, 152, kGold)}});
}

// Rows of settings with a bar behind the highlighted row, on a panel around the bars. `tracks`
// adds a slot on each row, [trackLeft, trackRight), that an indicator fills.
struct Tracks
{
    bool shown = false;
    float left = 0.0f, right = 0.0f;
};

ContentMovie rowMenu(const std::string& name, const std::string& stem,
                     const std::vector<float>& rows, float left, float right, Tracks tracks)
{
    ContentMovie movie(name);
    const int bar = movie.texture(Art::kBar, kHighlightSortOrder);
    Quads panels = menuBands(movie);
    // The fine-rimmed panel: the plain one's rim is a 32nd of the panel's width.
    const int panel = movie.texture(Art::kPanelFine);
    panels.push_back(quad(panel, left - 20, rows.front() - 30, right + 20, rows.back() + 44));
    if (tracks.shown)
    {
        const int track = movie.texture(Art::kTrack);
        for (float y : rows)
            panels.push_back(quad(track, tracks.left, y - 4, tracks.right, y + 20));
    }
    std::vector<Quads> highlights;
    for (float y : rows)
        highlights.push_back({quad(bar, left, y - 10, right, y + 30, kGold)});
    return flashMenu(std::move(movie), numbered(stem, static_cast<int>(rows.size())), panels,
                     highlights);
}

// The party set-up: three rows, each with its label and hint at the left (from x 50, in line
// with the title) and its control at the right: the players' choices at y 218, the
// difficulty's steps at 268, the control schemes at 320, their choices from x 268 to 443. A
// bar lies behind the highlighted row's two lines and its control; one panel holds the rows
// and, above them, the chosen game's logo, which the set-up centres at (320, 150).
ContentMovie partySetUp()
{
    ContentMovie movie("PARTY_GAMES_OPTS_main");
    const int bar = movie.texture(Art::kBar, kHighlightSortOrder);
    Quads panels = menuBands(movie);
    panels.push_back(quad(movie.texture(Art::kPanelFine), 36, 112, 484, 370));
    std::vector<Quads> highlights;
    for (float y : {218.0f, 268.0f, 320.0f})
        highlights.push_back({quad(bar, 42, y - 6, 478, y + 44, kGold)});
    return flashMenu(std::move(movie), numbered("option_", 3), panels, highlights);
}

std::vector<ContentMovie> flashMenus()
{
    std::vector<ContentMovie> menus;
    for (int n = 1; n <= 6; ++n)
        menus.push_back(numberedMenu(n));
    menus.push_back(keyboardMenu());
    // The picture windows frame the rectangles the menus confine their pictures to, whose y
    // is measured up from the bottom of the screen: the portrait's (430, 125) 160 x 155, the
    // venue's (405, 133) 192 x 190 and the flag's (70, 138) 180 x 180.
    // The player select's control label is printed centred on (515, 176), above the picture,
    // on a strip of its own. The arrows stand left of the pictures, clear of the panels beside.
    menus.push_back(pictureMenu("PlayerSelect", {430, 200, 590, 355},
                                {{80, 120, 362, 330}, {422, 160, 598, 190}}, true));
    menus.push_back(pictureMenu("venue_select", {405, 157, 597, 347}, {{80, 130, 370, 232}}, true));
    menus.push_back(pictureMenu("language_select", {70, 162, 250, 342}, {}, false));
    // The quick-game rows: start score, double in, sets, legs.
    menus.push_back(rowMenu("QUICK_GAME_main", "option_", {140, 191, 243, 293}, 220, 490, {}));
    // Five volume tracks where the indicators fill them, the sliders' names left of them.
    std::vector<float> volumes;
    for (int i = 0; i < 5; ++i)
        volumes.push_back(110.0f + 50.4f * static_cast<float>(i));
    menus.push_back(rowMenu("SOUND_OPTS_main", "option_", volumes, 160, 560, {true, 336, 544}));
    menus.push_back(partySetUp());
    return menus;
}

} // namespace

std::vector<ContentMovie> ContentMovies::movies()
{
    std::vector<ContentMovie> all = flashMenus();
    for (ContentMovie& movie : ContentPanels::movies())
        all.push_back(std::move(movie));
    return all;
}

bool ContentMovies::write(ContentOutput& out, const std::string& fontFolder)
{
    bool ok = ContentMovieArt::write(out, fontFolder);
    for (const ContentMovie& movie : movies())
        ok = movie.write(out) && ok;
    return ok;
}

} // namespace content
