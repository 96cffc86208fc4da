#include "tools/content/ContentPanels.h"

#include "tools/content/ContentKeyboard.h"
#include "tools/content/ContentMovieArt.h"
#include "tools/content/ContentScreenLayer.h"

#include <functional>
#include <string>

namespace content
{

namespace
{

using Quads = std::vector<ContentQuad>;
using Art = ContentMovieArt;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kGold = 0xFFFFC040u;
// Orders in the screen layer (ContentScreenLayer), given above its base: the menus' panels at
// 16 (ContentScreenLayer::kPanels), their texts at 40.
// Above the "hud" order of the menus' texts (40), below the box font's (60).
constexpr int kBoxSortOrder = ContentScreenLayer::order(50);
// The chosen answer's highlight: over the box, under the box font's text.
constexpr int kBoxHighlightSortOrder = ContentScreenLayer::order(51);
// The "blend" order: above the menus' panels (16), under their texts (40).
constexpr int kHighlightSortOrder = ContentScreenLayer::order(20);
// Just above the panels' order (16): the tournament's and the career's screens' own panels,
// over the background's backdrop. Panels of one sort order draw in the reverse order of their
// loading, and the background loads first.
constexpr int kScreenPanelSortOrder = ContentScreenLayer::order(17);
// The trophy screen's lights and, over them, its trophy with its badge
// (ContentPanels::kTrophySortOrder): on the screen's own panel (kScreenPanelSortOrder), under
// the menus' highlight bars (kHighlightSortOrder).
constexpr int kTrophyLightSortOrder = ContentScreenLayer::order(18);
// Over the menus' panels and their highlight bars (16 and 20), under the texts (40).
constexpr int kIndicatorSortOrder = ContentScreenLayer::order(30);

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

Quads fadedAll(const Quads& quads, float fade)
{
    Quads result;
    for (const ContentQuad& q : quads)
        result.push_back(faded(q, fade));
    return result;
}

// Shown from `stop` on and looped to `stop_loop` ("bg_loop" to "base_stop" for a background);
// after the loop a fade and End. `close` names the start of that fade too. The loop pulses the
// quads to 85% unless `pulse` is false (a panel that texts are printed on stays opaque on
// every frame, so that nothing behind it shows through them).
ContentMovie loopingPanel(const std::string& name, const char* from, const char* to,
                          const char* close, const std::function<Quads(ContentMovie&)>& art,
                          bool pulse = true)
{
    ContentMovie movie(name);
    const Quads quads = art(movie);
    movie.fade(0, 300, quads, true);
    movie.label(from, 300);
    movie.frame(300, quads);
    if (pulse)
        movie.frame(800, fadedAll(quads, 0.85f));
    movie.label(to, 1300);
    if (close)
        movie.label(close, 1300);
    movie.frame(1300, quads);
    movie.fade(1400, 1700, quads, false);
    movie.end(1700);
    return movie;
}

ContentMovie background(const std::string& name, uint32_t tint)
{
    return loopingPanel(
        name, "bg_loop", "base_stop", nullptr,
        [tint](ContentMovie& movie) -> Quads
        {
            const int white = movie.texture(Art::kWhite);
            return {quad(white, 0, 0, 640, 30, tint), quad(white, 0, 450, 640, 480, tint),
                    quad(white, 0, 30, 12, 450, tint), quad(white, 628, 30, 640, 450, tint)};
        });
}

// The pauses' background: the borders, faded in up to "bg_loop". The match's pause loops from
// "bg_loop" to "base_stop"; a party game's pause holds at "base_stop" (each step jumps back to
// it, and the last frame at or before it is drawn), and the pause menu shows the borders alone
// there. The party rules page holds at "rules_stop" instead, where the borders stand with the
// backdrop the rules print on (from (20, 96) in a clip to (416, 364), 340 wide): inside the
// rim, between the title strip and the description band, left of the one-option menu's panel.
// The match's loop never draws that frame: its step past "base_stop" jumps back to "bg_loop".
ContentMovie pauseBackground()
{
    ContentMovie movie("PauseBG");
    const int white = movie.texture(Art::kWhite);
    const int panel = movie.texture(Art::kPanelFine);
    constexpr uint32_t kTint = 0x90000000u;
    const Quads borders = {quad(white, 0, 0, 640, 30, kTint), quad(white, 0, 450, 640, 480, kTint),
                           quad(white, 0, 30, 12, 450, kTint),
                           quad(white, 628, 30, 640, 450, kTint)};
    movie.fade(0, 300, borders, true);
    movie.label("bg_loop", 300);
    movie.frame(300, borders);
    movie.frame(800, fadedAll(borders, 0.85f));
    movie.label("base_stop", 1300);
    movie.frame(1300, borders);
    movie.label("rules_stop", 1350);
    movie.frame(1350, join(borders, {quad(panel, 6, 88, 394, 371)}));
    movie.fade(1400, 1700, borders, false);
    movie.end(1700);
    return movie;
}

// The tournament's and the career's background: the borders, and a backdrop left of the menus
// for the screens whose own panel does not play (a lost tournament's results). The screens'
// own panels sort above it (kScreenPanelSortOrder) and lie on it. The results print their
// names from x 48, their right column from x 308 and their last row from y 344: its thin rim
// keeps them clear of its frame, and it ends where the round screen's own panel does. Only the
// borders pulse: the backdrop stays opaque on every frame, so that the venue behind it never
// shows through the results printed on it.
ContentMovie tournamentBackground()
{
    ContentMovie movie("Menu_Tournament_BG");
    const int white = movie.texture(Art::kWhite);
    const int panel = movie.texture(Art::kPanelFine);
    constexpr uint32_t kTint = 0xC0301010u;
    const Quads borders = {quad(white, 0, 0, 640, 30, kTint), quad(white, 0, 450, 640, 480, kTint),
                           quad(white, 0, 30, 12, 450, kTint),
                           quad(white, 628, 30, 640, 450, kTint)};
    const Quads backdrop = {quad(panel, 36, 92, 394, 370)};
    const Quads shown = join(borders, backdrop);
    movie.fade(0, 300, shown, true);
    movie.label("bg_loop", 300);
    movie.frame(300, shown);
    movie.frame(800, join(fadedAll(borders, 0.85f), backdrop));
    movie.label("base_stop", 1300);
    movie.frame(1300, shown);
    movie.fade(1400, 1700, shown, false);
    movie.end(1700);
    return movie;
}

// A screen's information panel (a round's players, the ranking, the results, the pause's
// statistics, the trophy): texts and pictures stand on it, so its loop holds it opaque.
ContentMovie infoPanel(const std::string& name, float left, float top, float right, float bottom,
                       int sortOrder = -1, const char* texture = Art::kPanel)
{
    ContentMovie panel = loopingPanel(
        name, "stop", "stop_loop", "close",
        [=](ContentMovie& movie) -> Quads
        { return {quad(movie.texture(texture), left, top, right, bottom)}; },
        false);
    if (sortOrder >= 0)
        panel.setSortOrder(sortOrder);
    return panel;
}

// How an indicator's screen moves it to a value, and so what a released one does.
enum class IndicatorPlay
{
    // Played from the start up to the value's label (the sound sliders fill, the party
    // set-up's box slides along): End after the last value, so that a released indicator plays
    // out through the values above its own and goes.
    kPlaysUpToTheValue,
    // Jumped straight to the value's label (the quick game): End 50 ms after each value, so
    // that a released indicator goes where it stands, with the menu it belongs to, instead of
    // playing on through the values above its own (its box flew across the next screen).
    kJumpsToTheValue,
};

// A value indicator: label "ind_<first + k>" for each value k, each holding the marker of that
// value.
ContentMovie indicator(const std::string& name, int first, int values,
                       const std::function<Quads(ContentMovie&, int)>& marker,
                       IndicatorPlay play = IndicatorPlay::kPlaysUpToTheValue)
{
    ContentMovie movie(name);
    movie.frame(0, marker(movie, 0));
    for (int value = 0; value < values; ++value)
    {
        const auto time = static_cast<uint32_t>(100 * (value + 1));
        movie.label("ind_" + std::to_string(first + value), time);
        movie.frame(time, marker(movie, value));
        if (play == IndicatorPlay::kJumpsToTheValue)
            movie.end(time + 50);
    }
    if (play == IndicatorPlay::kPlaysUpToTheValue)
        movie.end(static_cast<uint32_t>(100 * (values + 1) + 100));
    return movie;
}

// A box around the value's label: labels `spacing` apart from `x0` on the row at `y`.
std::function<Quads(ContentMovie&, int)> boxAt(float x0, float spacing, float y, float halfWidth)
{
    return [=](ContentMovie& movie, int value) -> Quads
    {
        const float x = x0 + spacing * static_cast<float>(value);
        return {
            quad(movie.texture(Art::kFrame), x - halfWidth, y - 6, x + halfWidth, y + 28, kGold)};
    };
}

std::vector<ContentMovie> indicators()
{
    std::vector<ContentMovie> movies;
    // Five sound sliders share one movie placed row by row; its blocks sit 92 pixels left of
    // the menu's tracks, which the placement makes up.
    // They draw over the menu and its highlight, so the highlighted slider shows its level.
    ContentMovie sliders =
        indicator("SOUND_OPTS_indicators", 0, 11,
                  [](ContentMovie& movie, int level) -> Quads
                  {
                      Quads blocks;
                      const int block = movie.texture(Art::kBlock);
                      for (int i = 0; i < level; ++i)
                          blocks.push_back(quad(block, 249.0f + 20.0f * static_cast<float>(i), 110,
                                                267.0f + 20.0f * static_cast<float>(i), 126));
                      if (blocks.empty())
                          blocks.push_back(quad(block, 249, 110, 251, 126, 0x40FFFFFFu));
                      return blocks;
                  });
    sliders.setSortOrder(kIndicatorSortOrder);
    movies.push_back(std::move(sliders));
    // The quick game's and the party set-up's indicators lie over the bar behind the
    // highlighted row (as the sliders do), so that its control reads as on the other rows.
    std::vector<ContentMovie> rows;
    // The quick-game indicators are placed 0.105 below (score, double, legs) or above (sets)
    // where they are drawn, so they sit that far above or between their rows.
    constexpr IndicatorPlay kJumps = IndicatorPlay::kJumpsToTheValue;
    rows.push_back(
        indicator("QUICK_GAME_incicators_score", 1, 10, boxAt(275, 80, 115, 34), kJumps));
    rows.push_back(
        indicator("QUICK_GAME_incicators_double", 1, 10, boxAt(315, 80, 166, 34), kJumps));
    rows.push_back(
        indicator("QUICK_GAME_incicators_setsandlegs", 1, 10, boxAt(244, 27.75f, 268, 13), kJumps));
    // The party set-up's players, printed from x 284, 350 and 416 on the row at 218.
    rows.push_back(indicator("PARTY_GAME_incicators_players", 1, 8, boxAt(292, 66, 218, 20)));
    // Five steps on the difficulty's row (its label at y 268), under the players' choices.
    rows.push_back(indicator("PARTY_GAME_incicators_difficulty", 1, 8,
                             [](ContentMovie& movie, int value) -> Quads
                             {
                                 Quads pips;
                                 const int block = movie.texture(Art::kBlock);
                                 const int track = movie.texture(Art::kTrack);
                                 for (int i = 0; i < 5; ++i)
                                 {
                                     const float x = 284.0f + 29.0f * static_cast<float>(i);
                                     pips.push_back(
                                         quad(i <= value ? block : track, x, 267, x + 22, 289));
                                 }
                                 return pips;
                             }));
    rows.push_back(indicator("PARTY_GAME_incicators_control", 1, 8, boxAt(276, 82, 320, 20)));
    for (ContentMovie& movie : rows)
    {
        movie.setSortOrder(kIndicatorSortOrder);
        movies.push_back(std::move(movie));
    }
    return movies;
}

// The question and save boxes: "box" (the box opens), "option_yes" (left choice lit),
// "option_no" (right choice lit), then two closings, "box_close" and "close", each ending in
// End. A box opens over a menu that goes on drawing: it sorts above the menus' panels and
// texts, under the box font's text. It holds the save box's message (from y 135) and the
// choices on y 348. What the menus under it show lies wholly under it or wholly clear of it:
// from the options' first row (y 96) and the pictures and headings below it down to the
// ranking table's tenth row, under it; the table's last row (from y 366) and the description
// band (from y 375) clear of it. The box stays opaque in every frame; only the chosen answer's
// highlight pulses: the menus' bar behind the answer and a frame around it, 12 pixels above
// and below its row. The highlight sorts just above the box (shaders of one sort order draw
// in the reverse order of their loading, so one of the box's own order would lie under it).
ContentMovie questionBox(const std::string& name, float yesX, float noX)
{
    ContentMovie movie(name);
    movie.setSortOrder(kBoxSortOrder);
    const int panel = movie.texture(Art::kPanelFine);
    // Loaded before the bar, so that the frame draws over the bar.
    const int frame = movie.texture(Art::kFrame, kBoxHighlightSortOrder);
    const int bar = movie.texture(Art::kBar, kBoxHighlightSortOrder);
    const Quads box = {quad(panel, 40, 92, 600, 364)};
    const auto highlight = [&](float x) -> Quads
    {
        return {quad(bar, x - 46, 336, x + 46, 360, kGold),
                quad(frame, x - 46, 336, x + 46, 360, kGold)};
    };
    movie.fade(0, 300, box, true);
    const auto section = [&](const std::string& label, uint32_t start, const Quads& lit)
    {
        movie.label(label, start);
        movie.frame(start, join(box, lit));
        movie.frame(start + 500, join(box, fadedAll(lit, 0.9f)));
        movie.label(label + "_loop", start + 900);
    };
    section("box", 300, {});
    section("option_yes", 1300, highlight(yesX));
    section("option_no", 2300, highlight(noX));
    movie.label("box_close", 3300);
    movie.frame(3300, box);
    movie.fade(3400, 3700, box, false);
    movie.end(3700);
    movie.label("close", 3800);
    movie.frame(3800, box);
    movie.fade(3900, 4200, box, false);
    movie.end(4200);
    return movie;
}

// The map beside the language flags: one section per language with its country lit, then
// "map_out" and End.
ContentMovie languageMap()
{
    ContentMovie movie("language_map");
    const int map = movie.texture(Art::kMap);
    const int glow = movie.texture(Art::kGlow);
    const Quads shown = {quad(map, 340, 130, 600, 390)};
    movie.fade(0, 300, shown, true);
    const char* const labels[6] = {"english", "French", "Italian", "German", "Spanish", "Dutch"};
    // Where each country lies on the map picture (its 128 texels across 260 pixels).
    const float country[6][2] = {{38, 30}, {56, 62}, {84, 88}, {76, 44}, {34, 92}, {62, 36}};
    uint32_t start = 300;
    for (int language = 0; language < 6; ++language, start += 1000)
    {
        const float x = 340.0f + country[language][0] * 260.0f / 128.0f;
        const float y = 130.0f + country[language][1] * 260.0f / 128.0f;
        const ContentQuad light = quad(glow, x - 24, y - 24, x + 24, y + 24, 0xFFFFE060u);
        movie.label(labels[language], start);
        movie.frame(start, {shown[0], light});
        movie.frame(start + 500, {shown[0], faded(light, 0.5f)});
        movie.label(std::string(labels[language]) + "_loop", start + 900);
    }
    movie.label("map_out", start);
    movie.frame(start, shown);
    movie.fade(start + 100, start + 400, shown, false);
    movie.end(start + 400);
    return movie;
}

// The trophy screen's lights: in, on (looped) and out for a won and for a locked trophy. They
// lie on the screen's panel (over it, under the trophy).
ContentMovie trophyLightRig()
{
    ContentMovie movie("TROPHY_LIGHTRIG");
    movie.setSortOrder(kTrophyLightSortOrder);
    const int glow = movie.texture(Art::kGlow);
    const auto lights = [&](uint32_t colour) -> Quads {
        return {quad(glow, 120, 96, 360, 336, colour), quad(glow, 170, 220, 310, 360, colour)};
    };
    movie.frame(0, {});
    uint32_t start = 100;
    for (const char* kind : {"unlocked", "locked"})
    {
        const Quads shown = lights(std::string(kind) == "unlocked" ? 0xC0FFD060u : 0x8080A0C0u);
        const std::string stem = kind;
        movie.label(stem + "_in", start);
        movie.fade(start, start + 300, shown, true);
        movie.label(stem + "_on", start + 300);
        movie.frame(start + 300, shown);
        movie.frame(start + 800, fadedAll(shown, 0.7f));
        movie.label(stem + "_on_loop", start + 1300);
        movie.label(stem + "_out", start + 1400);
        movie.fade(start + 1400, start + 1700, shown, false);
        movie.frame(start + 1700, {});
        movie.label(stem + "_loop", start + 1800);
        start += 1900;
    }
    return movie;
}

// The trophy panel: its first texture shows the trophy, its second the badge; the trophy
// screen swaps both for the trophy's pictures, which sort as these do (ContentPictures). It
// fades in to "stop" and out after "stop_loop", where it stands: on the screen's panel, clear
// of the menu's.
ContentMovie trophyPanel()
{
    ContentMovie movie("TROPHY_inout");
    movie.setSortOrder(ContentPanels::kTrophySortOrder);
    const int trophy = movie.texture(Art::kTrophy);
    const int badge = movie.texture(Art::kBadge);
    const Quads shown = {quad(trophy, 150, 110, 330, 330), quad(badge, 300, 262, 380, 342)};
    // A short loop: a trophy asked to go plays the rest of it out before it fades.
    movie.fade(0, 300, shown, true);
    movie.label("stop", 300);
    movie.frame(300, shown);
    movie.label("stop_loop", 500);
    movie.frame(500, shown);
    movie.fade(500, 800, shown, false);
    movie.end(800);
    return movie;
}

// The front end's logo slides in to "base_stop", holds, and slides out to End.
ContentMovie logo()
{
    ContentMovie movie("MenuLogoLeft");
    const int logo = movie.texture(Art::kLogo);
    for (int step = 0; step <= 4; ++step)
    {
        const float shift = -60.0f * static_cast<float>(4 - step);
        movie.frame(static_cast<uint32_t>(150 * step),
                    {quad(logo, 60 + shift, 110, 330 + shift, 380)});
    }
    movie.label("base_stop", 600);
    for (int step = 1; step <= 2; ++step)
    {
        const float shift = -120.0f * static_cast<float>(step);
        movie.frame(static_cast<uint32_t>(600 + 150 * step),
                    {quad(logo, 60 + shift, 110, 330 + shift, 380)});
    }
    movie.end(1000);
    return movie;
}

// The name entry's highlight: "hl_1" sits on the first character key and is moved onto the
// others; "hl_2" to "hl_6" light the done, Caps, space, Clear and Del keys where they are.
// It is a movie of its own, loaded after the "Keyboard" panel it lights: it sorts above it.
ContentMovie keyboardHighlight()
{
    ContentMovie movie("keyboard_highlight");
    movie.setSortOrder(kHighlightSortOrder);
    const int frame = movie.texture(Art::kFrame);
    // The first character key, then the function keys in the clips' order.
    const ContentKeyCap keys[6] = {{96, 154, 130, 188}, kDoneCap,  kCapsCap,
                                   kSpaceCap,           kClearCap, kDelCap};
    uint32_t start = 100;
    movie.frame(0, {});
    for (int clip = 0; clip < 6; ++clip, start += 1000)
    {
        const ContentQuad lit = quad(frame, keys[clip].left, keys[clip].top, keys[clip].right,
                                     keys[clip].bottom, kGold);
        const std::string label = "hl_" + std::to_string(clip + 1);
        movie.label(label, start);
        movie.frame(start, {lit});
        movie.frame(start + 500, {faded(lit, 0.5f)});
        movie.label(label + "_loop", start + 900);
    }
    return movie;
}

ContentMovie screenWipe()
{
    ContentMovie movie("SCREEN_WIPE");
    const int white = movie.texture(Art::kWhite);
    for (int step = 0; step <= 4; ++step)
        movie.frame(static_cast<uint32_t>(100 * step),
                    {quad(white, 0, 0, 160.0f * static_cast<float>(step), 480, 0xFF000000u)});
    movie.end(500);
    return movie;
}

} // namespace

std::vector<ContentMovie> ContentPanels::movies()
{
    std::vector<ContentMovie> movies;
    movies.push_back(background("MenuBG", 0xC0101830u));
    movies.push_back(tournamentBackground());
    movies.push_back(pauseBackground());
    // The screens' own panels, left of their menus' options and above their description bands.
    // The tournament's and the career's are framed thinly, as the background's backdrop that
    // they cover, and as wide (to x 394, 6 pixels short of the round screen's options from
    // x 400), so that the results' right column (from x 308) keeps clear of the frame in every
    // language.
    movies.push_back(infoPanel("menu_tournament_imformation", 36, 92, 394, 372,
                               kScreenPanelSortOrder, Art::kPanelFine));
    movies.push_back(infoPanel("menu_career_imformation", 36, 92, 394, 390, kScreenPanelSortOrder,
                               Art::kPanelFine));
    movies.push_back(infoPanel("TOURNAMENT_RESULTS_main", 36, 92, 410, 370, kScreenPanelSortOrder,
                               Art::kPanelFine));
    movies.push_back(infoPanel("menu_pause_information", 12, 90, 398, 370));
    movies.push_back(
        infoPanel("TROPHY_SCREEN_main", 36, 92, 394, 370, kScreenPanelSortOrder, Art::kPanelFine));
    movies.push_back(loopingPanel("CONTROL_OPTS_main", "stop", "stop_loop", "close",
                                  [](ContentMovie& movie) -> Quads
                                  {
                                      return {quad(movie.texture(Art::kPanel), 50, 96, 450, 360),
                                              quad(movie.texture(Art::kPad), 70, 80, 430, 440)};
                                  }));
    for (ContentMovie& movie : indicators())
        movies.push_back(std::move(movie));
    movies.push_back(questionBox("menu_MEM_CARD", 278, 364));
    movies.push_back(questionBox("menu_CONFIRM_BOX_1", 315, 405));
    movies.push_back(languageMap());
    movies.push_back(trophyLightRig());
    movies.push_back(trophyPanel());
    movies.push_back(screenWipe());
    movies.push_back(logo());
    movies.push_back(keyboardHighlight());
    return movies;
}

} // namespace content
