#include "tools/content/ContentPartyMovies.h"

#include "game/party/PartyBoardDisplay.h"
#include "tools/content/ContentImage.h"
#include "tools/content/ContentLettering.h"
#include "tools/content/ContentMovieArt.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentPartyNames.h"
#include "tools/content/ContentScreenLayer.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace content
{

namespace
{

using Quads = std::vector<ContentQuad>;
using Art = ContentMovieArt;

constexpr uint32_t kWhite = 0xFFFFFFFFu;

ContentQuad quad(int texture, float left, float top, float right, float bottom,
                 uint32_t colour = kWhite)
{
    return {texture, left, top, right, bottom, colour};
}

// Where a lettered popup's picture is written.
std::string letteredPath(const std::string& movie)
{
    return "Textures/Flash/Party/" + movie + ".tga";
}

// One word in the six languages, in the order of kLanguageSuffixes.
using Words = std::array<const char*, 6>;

// The localised popups and what they say.
const std::map<std::string, Words>& popupWords()
{
    static const std::map<std::string, Words> words = {
        {"players_1n3",
         {"Players 1 & 3", "Joueurs 1 et 3", "Giocatori 1 e 3", "Spieler 1 & 3", "Jugadores 1 y 3",
          "Spelers 1 en 3"}},
        {"players_2n4",
         {"Players 2 & 4", "Joueurs 2 et 4", "Giocatori 2 e 4", "Spieler 2 & 4", "Jugadores 2 y 4",
          "Spelers 2 en 4"}},
        {"wins", {"Wins!", "Gagne !", "Vince!", "Gewinnt!", "¡Gana!", "Wint!"}},
        {"win", {"Win!", "Gagnent !", "Vincono!", "Gewinnen!", "¡Ganan!", "Winnen!"}},
        {"gains_a_life_boy",
         {"Gains a life!", "Gagne une vie !", "Guadagna una vita!", "Bekommt ein Leben!",
          "¡Gana una vida!", "Krijgt een leven!"}},
        {"loses_life",
         {"Loses a life!", "Perd une vie !", "Perde una vita!", "Verliert ein Leben!",
          "¡Pierde una vida!", "Verliest een leven!"}},
        {"eliminated_killer",
         {"Killed off!", "Abattu !", "Fatto fuori!", "Erledigt!", "¡Liquidado!", "Uitgeschakeld!"}},
        {"cricket_out", {"Out!", "Éliminé !", "Fuori!", "Aus!", "¡Fuera!", "Uit!"}},
        {"eliminated",
         {"Eliminated!", "Éliminé !", "Eliminato!", "Ausgeschieden!", "¡Eliminado!",
          "Afgevallen!"}},
        {"innings_over",
         {"Innings over", "Fin de l'innings", "Fine dell'inning", "Innings vorbei",
          "Fin de la entrada", "Innings voorbij"}},
        {"bonus_dart",
         {"Bonus dart!", "Fléchette bonus !", "Freccetta bonus!", "Bonus-Dart!", "¡Dardo extra!",
          "Bonuspijl!"}},
    };
    return words;
}

// The mode logos by movie name, and the logo name their lettering comes from.
const std::pair<const char*, const char*> kLogos[13] = {
    {"LOGO_standard", "standard"},
    {"LOGO_clock", "clock"},
    {"LOGO_clockrev", "clock_rev"},
    {"LOGO_clockdt", "clock_dat"},
    {"LOGO_bw", "black_and_white"},
    {"LOGO_cricketus", "cricket_us"},
    {"LOGO_cricketuk", "cricket_uk"},
    {"LOGO_fives", "fives"},
    {"LOGO_21", "21"},
    {"LOGO_killer", "killer"},
    {"LOGO_knockout", "knockout"},
    {"LOGO_oddmanin", "oddmanin"},
    {"LOGO_shanghai", "shanghai"},
};

const char* logoName(const char* game, int language)
{
    for (int i = 0; i < kPartyLogoCount; ++i)
        if (std::string(kPartyGames[i]) == game)
            return kPartyNames[language][i];
    return game;
}

// The players' colours, as their darts show them.
constexpr uint32_t kPlayerColours[4] = {0xFFF0F0F0u, 0xFF40C060u, 0xFFD03030u, 0xFF3050D0u};

// A popup: it grows in, stays a second (holding at "stop" when `stop`), shrinks and ends.
ContentMovie popup(const std::string& name, const std::function<Quads(ContentMovie&, float)>& art,
                   bool stop)
{
    ContentMovie movie(name);
    movie.frame(0, art(movie, 0.6f));
    movie.frame(100, art(movie, 0.85f));
    movie.frame(200, art(movie, 1.0f));
    Quads out;
    for (const ContentQuad& q : art(movie, 0.8f))
        out.push_back(faded(q, 0.4f));
    // A popup that holds at "stop" has been seen for as long as it held: once released it goes
    // at once, so that it never stands under what comes next (a winner's banner after the new
    // killer's, play after a game's logo).
    const uint32_t shown = stop ? 300 : 1200;
    if (stop)
        movie.label("stop", shown);
    movie.frame(shown, art(movie, 1.0f));
    movie.frame(shown + 100, out);
    movie.end(shown + 200);
    return movie;
}

// A square picture of `size` pixels centred on (x, y), scaled.
std::function<Quads(ContentMovie&, float)> centred(const std::string& texture, float x, float y,
                                                   float size, uint32_t colour = kWhite)
{
    return [=](ContentMovie& movie, float scale) -> Quads
    {
        const float half = size * scale / 2.0f;
        return {quad(movie.texture(texture), x - half, y - half, x + half, y + half, colour)};
    };
}

// A lettered banner across the middle of the screen: `size` pixels square, its band across
// the middle of the picture, centred on (320, y).
ContentMovie banner(const std::string& name, bool stop, float y = 240.0f, float size = 300.0f)
{
    return popup(name, centred(letteredPath(name), 320, y, size), stop);
}

// The winner banners and the sides' banners sort over the other popups and the darts on the
// board (which the winner's name would otherwise run into), and under the texts.
constexpr int kBannerOverDarts = ContentScreenLayer::kPanels + 1;

// A banner shown whole at once that holds its frame: it plays on until the game stops it.
// The winner banners stay so while a game's end waits for the player; the winner's name,
// printed on "Wins!" from the first frame, has the band under it from the first frame too.
ContentMovie heldBanner(const std::string& name, float y, float size)
{
    ContentMovie movie(name);
    movie.setSortOrder(kBannerOverDarts);
    movie.frame(0, centred(letteredPath(name), 320, y, size)(movie, 1.0f));
    return movie;
}

// A popup banner that the game may hold at "stop" once it has grown in; unless held, it plays
// and ends as the other popups do. A cricket side's banner shows as the side comes in to bat,
// and stays, held, over "Win!" at a game's end.
ContentMovie sideBanner(const std::string& name, float y, float size)
{
    ContentMovie movie = banner(name, false, y, size);
    movie.setSortOrder(kBannerOverDarts);
    movie.label("stop", 200);
    return movie;
}

// A cricket game's end shows the winning side's banner and "Win!" together: the side's name
// stands over the word, the two a little smaller than the other banners so that both stay
// inside the board's ring of numbers (168 pixels from the middle).
constexpr float kSideBannerY = 200.0f;
constexpr float kSidesWinY = 280.0f;
constexpr float kSideBannerSize = 240.0f;

// The winner banner of the other games ("Wins!"): its band is taller than a popup's, the word
// in its lower part and its upper part left for the winner's name, which the side panel prints
// there (PartyBoardDisplay::kWinnerNameY), clear of the darts on the board.
constexpr float kWinsSize = 300.0f;
constexpr int kWinsTexels = 128;
constexpr float kWinsTexel = kWinsSize / kWinsTexels;
// The band's first and last rows of texels, and the baseline and size of the word. The word
// stands below the picture's middle row, which crosses the band alone from edge to edge (where
// a panel's frame would show).
constexpr int kWinsBandTop = 40;
constexpr int kWinsBandBottom = 88;
constexpr int kWinsBaseline = 82;
constexpr int kWinsLetters = 20;
// The name's line: its middle in texels, where the side panel's middle falls on the picture.
constexpr float kWinsNameRow =
    kWinsTexels / 2.0f + (PartyBoardDisplay::kWinnerNameY - 240.0f) / kWinsTexel;
static_assert(kWinsNameRow > kWinsBandTop + 5 && kWinsNameRow < kWinsBaseline - 20,
              "the winner's name stands on the band, above the word");

void addBanner(std::vector<ContentMovie>& movies, const std::string& word, const char* suffix)
{
    const std::string name = word + suffix;
    if (word == "players_1n3" || word == "players_2n4")
        movies.push_back(sideBanner(name, kSideBannerY, kSideBannerSize));
    else if (word == "win")
        movies.push_back(heldBanner(name, kSidesWinY, kSideBannerSize));
    else if (word == "wins")
        movies.push_back(heldBanner(name, 240.0f, kWinsSize));
    else
        movies.push_back(banner(name, false));
}

// The mode indicator beside the current player: a light `size` across that blinks between
// "blip" and "blip_loop".
ContentMovie blinker(const std::string& name, float x, float y, float size)
{
    ContentMovie movie(name);
    const int glow = movie.texture(Art::kGlow);
    const float half = size / 2.0f;
    const ContentQuad light = quad(glow, x - half, y - half, x + half, y + half, 0xFFFFE060u);
    movie.frame(0, {faded(light, 0.3f)});
    movie.label("blip", 200);
    movie.frame(200, {light});
    movie.frame(600, {faded(light, 0.3f)});
    movie.label("blip_loop", 1000);
    return movie;
}

// A dart flying in from the thrower to the point the movie is placed at; it lands at "end".
ContentMovie dartThrow(int player)
{
    ContentMovie movie("dart_throw_p" + std::to_string(player));
    const int dart = movie.texture(Art::kDart);
    const float sizes[4] = {200, 140, 90, 48};
    const float drops[4] = {120, 60, 20, 0};
    for (int step = 0; step < 4; ++step)
    {
        const float half = sizes[step] / 2.0f;
        movie.frame(static_cast<uint32_t>(100 * step),
                    {quad(dart, 320 - half, 240 + drops[step], 320 + half,
                          240 + drops[step] + sizes[step], kPlayerColours[player - 1])});
    }
    movie.label("end", 300);
    return movie;
}

// The lights stand off the board's numbers (which reach 202 pixels from the screen's middle)
// and clear of the names and the side panels' pictures. The game places each mode's copies
// from the movie's spot: a mode with one indicator 64 left and 48 down for the first row, 300.8
// right for the second, 300 further down for the third and fourth; a mode with a top and a
// bottom one 236.8 right for the second row of each; 21 moves its top 48 down and its bottom
// 48 up.
constexpr float kLightSize = 24.0f;

std::vector<ContentMovie> indicators()
{
    std::vector<ContentMovie> movies;
    // One indicator: the lights at the inner corners of the four players' panels, (137.6, 90)
    // to (502.4, 390), right of the values and above the darts in hand.
    for (const char* name : {"standard_rules_indicator", "fives_indicator", "killer_indicator",
                             "oddmanin_indicator", "shanghai_indicator"})
        movies.push_back(blinker(name, 201.6f, 42, kLightSize));
    // Black and white's target icons stand at those corners (from (128, 73) and (480, 368)): a
    // smaller light above each, under the first player's name.
    movies.push_back(blinker("blackandwhite_indicator", 208, 12, 17));
    // A top and a bottom one: the lights at the top and bottom edges, beside the names, where
    // the players' badges show at the start of a turn.
    for (const char* stem : {"aroundtheclock_indicator", "cricket_indicator", "knockout_indicator"})
    {
        movies.push_back(blinker(std::string(stem) + "_top", 201.6f, 22, kLightSize));
        movies.push_back(blinker(std::string(stem) + "_bottom", 201.6f, 458, kLightSize));
    }
    movies.push_back(blinker("21_indicator_top", 201.6f, -26, kLightSize));
    movies.push_back(blinker("21_indicator_bottom", 201.6f, 506, kLightSize));
    return movies;
}

std::vector<ContentMovie> playerItems()
{
    std::vector<ContentMovie> movies;
    // The turn badges at the top and bottom edges, beside each player's name and off the
    // board's numbers (the first player's at (182, 4)-(218, 40), clear of the 12 and the 5).
    const float corners[4][2] = {{200, 22}, {440, 22}, {200, 458}, {440, 458}};
    for (int p = 1; p <= 4; ++p)
    {
        const std::string name = "player_" + std::to_string(p);
        movies.push_back(popup(
            name, centred(letteredPath(name), corners[p - 1][0], corners[p - 1][1], 40), false));
        // The life icons of killer, placed per life by the game from these left and right spots.
        movies.push_back(popup("gainlife_" + std::to_string(p),
                               centred(letteredPath("heart"), p % 2 ? 150.0f : 490.0f, 150, 32),
                               false));
        // The used-dart item between the upper and the lower players' panels at the side, from
        // y 222 to 259: the game places the second and fourth players' 515 further right and
        // the third and fourth players' 90 further down, so the lower players' spot is 90 up.
        movies.push_back(popup(
            "COMMON_used_dart_" + std::to_string(p),
            centred(Art::kDart, 70, p <= 2 ? 240.0f : 150.0f, 40, kPlayerColours[p - 1]), false));
        const std::string killer = "becomes_killer_" + std::to_string(p);
        movies.push_back(banner(killer, true));
        movies.push_back(banner(killer + "_spa", true));
    }
    return movies;
}

std::vector<ContentMovie> popups()
{
    std::vector<ContentMovie> movies;
    for (const auto& [name, words] : popupWords())
        for (const char* suffix : kLanguageSuffixes)
            addBanner(movies, name, suffix);
    for (const auto& [movie, game] : kLogos)
        for (const char* suffix : kLanguageSuffixes)
            movies.push_back(banner(std::string(movie) + suffix, true));
    for (const char* name : {"to_bat_uni", "to_bowl_uni"})
        for (const char* suffix : {"", "_fre", "_spa"})
            movies.push_back(banner(std::string(name) + suffix, false));
    movies.push_back(banner("popup_ko", false));
    movies.push_back(popup("starts", centred(Art::kArrowUp, 320, 300, 96, 0xFFFFE060u), false));
    return movies;
}

// A transparent square picture with `text` on a coloured band across its middle.
ContentImage letteredBand(ContentLettering& lettering, const std::string& text, uint32_t band)
{
    ContentImage image(128, 128, 0u);
    image.fillRect(0, 44, 128, 40, band);
    lettering.drawCentred(image, text, 22, 64, 72, 120, 0xFFFFFFFFu);
    return image;
}

// The winner banner's picture: `word` in the lower part of a tall band, its upper part empty
// for the winner's name.
ContentImage winsBand(ContentLettering& lettering, const std::string& word, uint32_t band)
{
    ContentImage image(kWinsTexels, kWinsTexels, 0u);
    image.fillRect(0, kWinsBandTop, kWinsTexels, kWinsBandBottom - kWinsBandTop + 1, band);
    lettering.drawCentred(image, word, kWinsLetters, kWinsTexels / 2, kWinsBaseline, 120,
                          0xFFFFFFFFu);
    return image;
}

ContentImage heart()
{
    ContentImage image(32, 32, 0u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const double px = (x + 0.5 - 16.0) / 12.0, py = (16.0 - y - 0.5) / 12.0;
            const double f = std::pow(px * px + py * py - 1.0, 3.0) - px * px * py * py * py;
            if (f <= 0.0)
                image.set(x, y, 0xFFE03040u);
        }
    return image;
}

void writeLettering(ContentOutput& out, ContentLettering& lettering)
{
    const uint32_t band = 0xE0202C60u;
    for (const auto& [name, words] : popupWords())
        for (int language = 0; language < 6; ++language)
        {
            const char* word = words[static_cast<std::size_t>(language)];
            out.write(letteredPath(name + kLanguageSuffixes[language]),
                      (name == "wins" ? winsBand(lettering, word, band)
                                      : letteredBand(lettering, word, band))
                          .tga());
        }
    for (const auto& [movie, game] : kLogos)
        for (int language = 0; language < 6; ++language)
            out.write(letteredPath(std::string(movie) + kLanguageSuffixes[language]),
                      letteredBand(lettering, logoName(game, language), 0xF0802030u).tga());
    const std::pair<const char*, const char*> sides[] = {{"to_bat_uni", "|"},
                                                         {"to_bat_uni_fre", "À la batte !"},
                                                         {"to_bat_uni_spa", "¡A batear!"},
                                                         {"to_bowl_uni", "o"},
                                                         {"to_bowl_uni_fre", "Au lancer !"},
                                                         {"to_bowl_uni_spa", "¡A lanzar!"}};
    for (const auto& [name, word] : sides)
        out.write(letteredPath(name), letteredBand(lettering, word, 0xE0206030u).tga());
    out.write(letteredPath("popup_ko"), letteredBand(lettering, "KO!", 0xE0A02020u).tga());
    for (int p = 1; p <= 4; ++p)
    {
        const std::string number = std::to_string(p);
        out.write(letteredPath("becomes_killer_" + number),
                  letteredBand(lettering, "KILLER " + number, 0xE0801010u).tga());
        out.write(letteredPath("becomes_killer_" + number + "_spa"),
                  letteredBand(lettering, "ASESINO " + number, 0xE0801010u).tga());
        ContentImage badge(64, 64, 0u);
        badge.fillRect(4, 4, 56, 56, kPlayerColours[p - 1]);
        lettering.drawCentred(badge, number, 40, 32, 47, 56, p == 1 ? 0xFF202020u : 0xFFFFFFFFu);
        out.write(letteredPath("player_" + number), badge.tga());
    }
    out.write(letteredPath("heart"), heart().tga());
}

} // namespace

std::vector<ContentMovie> ContentPartyMovies::movies()
{
    std::vector<ContentMovie> all;
    for (auto* group : {&indicators, &playerItems, &popups})
        for (ContentMovie& movie : (*group)())
            all.push_back(std::move(movie));
    for (int p = 1; p <= 4; ++p)
        all.push_back(dartThrow(p));
    return all;
}

bool ContentPartyMovies::write(ContentOutput& out, const std::string& fontFolder)
{
    ContentLettering lettering(fontFolder + "/DejaVuSans-Bold.ttf");
    if (!lettering.ready())
        return false;
    writeLettering(out, lettering);
    bool ok = true;
    for (const ContentMovie& movie : movies())
        ok = movie.write(out) && ok;
    return ok && out.ok();
}

} // namespace content
