#include "tools/content/ContentPictures.h"

#include "tools/content/ContentImage.h"
#include "tools/content/ContentLettering.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentPanels.h"
#include "tools/content/ContentPartyNames.h"
#include "tools/content/ContentRoster.h"
#include "tools/content/ContentScreenLayer.h"

#include <cmath>
#include <string>

namespace content
{

namespace
{

void write(ContentOutput& out, const ContentImage& image, const std::string& shaderPath, bool blend,
           int sortOrder = -1)
{
    // "Shaders/Trophy/Trophy1.shader" maps "Textures/Trophy/Trophy1.tga".
    std::string texture = shaderPath.substr(0, shaderPath.size() - 7) + ".tga";
    const std::size_t slash = texture.find('/');
    texture = "Textures" + texture.substr(slash);
    image.writeWithShader(out, texture, shaderPath, blend, sortOrder);
}

std::string trophyShader(int number)
{
    return "Shaders/Trophy/Trophy" + std::to_string(number) + ".shader";
}

std::string lockedTrophyShader(int number)
{
    return "Shaders/Trophy/LockedTrophy" + std::to_string(number) + ".shader";
}

// What a trophy's picture letters on its bowl, won or not: its number.
std::string trophyCaption(int number)
{
    return std::to_string(number);
}

// A cup on a plinth in the given metal colour.
ContentImage trophy(uint32_t metal)
{
    ContentImage image(64, 64, 0u);
    const uint32_t shade = mixColour(metal, 0xFF000000u, 0.35f);
    for (int y = 6; y < 34; ++y) // the bowl narrows towards its stem
    {
        const int half = 20 - (y - 6) * (y - 6) / 60;
        image.fillRect(32 - half, y, 2 * half, 1, y % 7 == 0 ? shade : metal);
    }
    for (int y = 10; y < 24; ++y) // handles
    {
        image.fillRect(6, y, 4, 1, shade);
        image.fillRect(54, y, 4, 1, shade);
    }
    image.fillRect(29, 34, 6, 14, metal);
    image.fillRect(18, 48, 28, 6, shade);
    image.fillRect(14, 54, 36, 6, 0xFF3A2616u);
    return image;
}

// Trophy `number` (1-10) not won yet: the cup greyed, a hint of its metal left, a padlock on
// its stem and its number on the bowl, so that each of the ten reads as itself.
ContentImage lockedTrophy(uint32_t metal, int number, ContentLettering& lettering)
{
    ContentImage image = trophy(mixColour(metal, 0xFF505050u, 0.7f));
    constexpr uint32_t kBrass = 0xFFC0A020u;
    image.fillRect(24, 36, 16, 12, kBrass);
    image.fillRect(27, 29, 3, 7, kBrass);
    image.fillRect(34, 29, 3, 7, kBrass);
    image.fillRect(27, 29, 10, 2, kBrass);
    lettering.drawCentred(image, trophyCaption(number), 20, 32, 27, 34, 0xFFFFFFFFu);
    return image;
}

// Trophy `number` (1-10) won: the cup in its metal with its number engraved on the bowl, dark
// on the metal, so that each of the ten reads as itself (the metals of neighbours differ only
// a little).
ContentImage wonTrophy(uint32_t metal, int number, ContentLettering& lettering)
{
    ContentImage image = trophy(metal);
    lettering.drawCentred(image, trophyCaption(number), 20, 32, 27, 34,
                          mixColour(metal, 0xFF000000u, 0.75f));
    return image;
}

void writeTrophies(ContentOutput& out, ContentLettering& lettering)
{
    // Bronze to gold to platinum, one metal a tournament.
    const uint32_t metals[10] = {0xFFB0703Cu, 0xFFB8803Cu, 0xFFC0C0C8u, 0xFFC8C8D0u, 0xFFD8B030u,
                                 0xFFE0C040u, 0xFFE8D050u, 0xFFD0E0F0u, 0xFFE0F0FFu, 0xFFF8E070u};
    // The trophy screen draws them in its panel's place: they sort as the panel's own.
    constexpr int kSort = ContentPanels::kTrophySortOrder;
    for (int i = 1; i <= 10; ++i)
    {
        write(out, wonTrophy(metals[i - 1], i, lettering), trophyShader(i), true, kSort);
        write(out, lockedTrophy(metals[i - 1], i, lettering), lockedTrophyShader(i), true, kSort);
    }
    ContentImage unlocked = trophy(0xFFE0C040u);
    for (int i = 0; i < 64; i += 8)
        unlocked.fillRect(i, 0, 4, 4, 0xFFFFFFFFu); // a sparkle border
    write(out, unlocked, "Shaders/Trophy/Unlocked.shader", true, kSort);
}

// A ring with a cross and a centre dot; `shadow` gives the dark copy drawn under it.
ContentImage crosshair(uint32_t colour)
{
    ContentImage image(64, 64, 0u);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const double r = std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0);
            const bool ring = std::fabs(r - 22.0) < 1.6;
            const bool cross =
                (std::abs(x - 32) < 1 || std::abs(y - 32) < 1) && r > 6.0 && r < 30.0;
            if (ring || cross || r < 2.5)
                image.set(x, y, colour);
        }
    return image;
}

// The "hud" sort order of the data's shader settings, at which the HUD's texts draw.
constexpr int kHudSortOrder = ContentScreenLayer::order(40);

// The HUD's and the match's pictures. All but the match's crosshair are drawn in screen space,
// in the screen layer; the crosshair lies on the board, in the scene.
void writeHud(ContentOutput& out)
{
    write(out, ContentImage(8, 8, 0xFF000000u), "Shaders/General/black.shader", false,
          ContentScreenLayer::kPanels);
    // The HUD's turn square stands between the checkout and score panels (20 above the screen
    // layer's base), under the turn arrow: it sorts above them, with the HUD's texts.
    write(out, ContentImage(8, 8, 0xFFFFFFFFu), "Shaders/HUD/White.shader", true, kHudSortOrder);
    write(out, crosshair(0xFFFFFFFFu), "Shaders/Crosshair/Crosshair.shader", true);
    write(out, crosshair(0xFFFFE040u), "Shaders/Crosshair/PartyCrosshair.shader", true,
          ContentScreenLayer::kPanels);
    write(out, crosshair(0x80000000u), "Shaders/Crosshair/PartyCrosshairShadow.shader", true,
          ContentScreenLayer::kPanels);
    // The power meter: green through yellow to red from the bottom up, a band across the middle
    // three quarters of a square texture (the loader stretches any other shape to a square).
    ContentImage meter(128, 128, 0u);
    for (int y = 0; y < 128; ++y)
    {
        const float t = static_cast<float>(127 - y) / 127.0f;
        const uint32_t colour = t < 0.5f ? mixColour(0xFF20C040u, 0xFFE0E020u, t * 2.0f)
                                         : mixColour(0xFFE0E020u, 0xFFE02020u, t * 2.0f - 1.0f);
        meter.fillRect(16, y, 96, 1, colour);
    }
    write(out, meter, "Shaders/PowerMeter/PowerMeter.shader", true, ContentScreenLayer::kPanels);
    // The replay mark: a red dot and bars. The replay draws it square, over twice its width in
    // height: the dot stands upright.
    ContentImage replay(64, 64, 0u);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            if (std::hypot(x + 0.5 - 16.0, (y + 0.5) / 2.0 - 16.0) < 10.0)
                replay.set(x, y, 0xFFE02020u);
    replay.fillRect(34, 16, 6, 32, 0xFFFFFFFFu);
    replay.fillRect(44, 16, 6, 32, 0xFFFFFFFFu);
    write(out, replay, "Shaders/HUD/Replay.shader", true, ContentScreenLayer::kPanels);
}

// The language menu shows each flag as a square; its texture is square too, as the texture
// manager wants, so that the loader has nothing to stretch.
constexpr int kFlagSize = 32;

ContentImage stripes(const uint32_t (&colours)[3], bool vertical)
{
    ContentImage image(kFlagSize, kFlagSize);
    for (int band = 0; band < 3; ++band)
    {
        if (vertical)
        {
            // Bands of 11, 10 and 11 texels.
            const int left = (band * kFlagSize + 1) / 3;
            const int right = ((band + 1) * kFlagSize + 1) / 3;
            image.fillRect(left, 0, right - left, kFlagSize, colours[band]);
        }
        else
            image.fillRect(0, band * kFlagSize / 3, kFlagSize, 11, colours[band]);
    }
    return image;
}

void writeFlags(ContentOutput& out)
{
    ContentImage english(kFlagSize, kFlagSize, 0xFFFFFFFFu);
    english.fillRect(0, 13, kFlagSize, 6, 0xFFC8102Eu);
    english.fillRect(14, 0, 4, kFlagSize, 0xFFC8102Eu);
    constexpr int kFlagSortOrder = ContentScreenLayer::kPanels;
    write(out, english, "Shaders/Flags/flags_eng.shader", false, kFlagSortOrder);
    write(out, stripes({0xFF0055A4u, 0xFFFFFFFFu, 0xFFEF4135u}, true),
          "Shaders/Flags/flags_fre.shader", false, kFlagSortOrder);
    write(out, stripes({0xFF009246u, 0xFFFFFFFFu, 0xFFCE2B37u}, true),
          "Shaders/Flags/flags_itl.shader", false, kFlagSortOrder);
    write(out, stripes({0xFF000000u, 0xFFDD0000u, 0xFFFFCE00u}, false),
          "Shaders/Flags/flags_ger.shader", false, kFlagSortOrder);
    ContentImage spanish(kFlagSize, kFlagSize, 0xFFAA151Bu);
    spanish.fillRect(0, 8, kFlagSize, 16, 0xFFF1BF00u);
    write(out, spanish, "Shaders/Flags/flags_spa.shader", false, kFlagSortOrder);
    write(out, stripes({0xFFAE1C28u, 0xFFFFFFFFu, 0xFF21468Bu}, false),
          "Shaders/Flags/flags_dut.shader", false, kFlagSortOrder);
}

// The "blend" order in the screen layer. Shaders of one sort order draw in the reverse order of
// their loading, and the portraits load after the panels they are shown on (16 above the screen
// layer's base): they sort above them, under the text (40) and the question boxes (50).
constexpr int kPortraitSortOrder = ContentScreenLayer::order(20);

std::string portraitShader(const RosterEntry& entry)
{
    return std::string("Shaders/Players/Portraits/") + entry.key + ".shader";
}

// The name on a portrait: the professional's roster name. The human's portrait carries none:
// the screens print the player's own name beside it, in the player's language.
const char* portraitCaption(int entry)
{
    return entry == kHumanEntry ? "" : kRoster[entry].key;
}

std::string logoShader(int language, int game)
{
    return std::string("Resources/PartyGames/Logos/logo_") + kPartyGames[game] +
           kLanguageSuffixes[language] + ".shader";
}

// A head-and-shoulders silhouette on a backdrop of the player's own colour, with the name.
void writePortraits(ContentOutput& out, ContentLettering& lettering)
{
    int index = 0;
    for (const RosterEntry& entry : kRoster)
    {
        const uint32_t hue = 0xFF000000u |
                             ((0x40u + 37u * static_cast<uint32_t>(index)) % 0xC0u) << 16 |
                             ((0x80u + 53u * static_cast<uint32_t>(index)) % 0xC0u) << 8 |
                             ((0x60u + 71u * static_cast<uint32_t>(index)) % 0xC0u);
        ContentImage image(64, 64);
        image.fillGradient(hue, mixColour(hue, 0xFF000000u, 0.6f));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const bool head = std::hypot(x + 0.5 - 32.0, y + 0.5 - 22.0) < 11.0;
                const bool body =
                    y > 36 && std::hypot((x + 0.5 - 32.0) / 1.6, y + 0.5 - 64.0) < 22.0;
                if (head || body)
                    image.set(x, y, 0xFF282830u);
            }
        // The player select confines the 165-pixel sprite to 160 x 155 from its top left: the
        // lowest four texel rows and the rightmost five or so are never seen. The name stands
        // above and left of them, centred on what is seen.
        if (*portraitCaption(index) != 0)
            lettering.drawCentred(image, portraitCaption(index), 10, 29, 53, 52, 0xFFFFFFFFu);
        write(out, image, portraitShader(entry), false, kPortraitSortOrder);
        ++index;
    }
}

// A round badge in the game's colour with its name across it, one per game and language. The
// party menus show them over their panels: they sort above them, as the portraits do.
void writePartyLogos(ContentOutput& out, ContentLettering& lettering)
{
    for (int language = 0; language < 6; ++language)
        for (int game = 0; game < kPartyLogoCount; ++game)
        {
            const uint32_t colour =
                mixColour(0xFF2040A0u, 0xFFA02040u, static_cast<float>(game) / 12.0f);
            // Square and a power of two wide, as the texture loader wants: it would list any
            // other size as invalid and stretch it.
            ContentImage image(128, 128, 0u);
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x)
                    if (std::hypot(x + 0.5 - 64.0, y + 0.5 - 64.0) < 62.0)
                        image.set(x, y, y < 64 ? colour : mixColour(colour, 0xFF000000u, 0.3f));
            // The party set-up shows the badge 64 pixels wide: a long name takes two lines
            // rather than shrinking to letters a few pixels high.
            lettering.drawWrapped(image, kPartyNames[language][game], 18, 64, 71, 112, 0xFFFFFFFFu);
            write(out, image, logoShader(language, game), true, kPortraitSortOrder);
        }
}

} // namespace

std::vector<ContentPictures::Lettering> ContentPictures::letterings()
{
    std::vector<Lettering> texts;
    for (int entry = 0; entry < kRosterSize; ++entry)
        if (*portraitCaption(entry) != 0)
            texts.push_back({portraitShader(kRoster[entry]), portraitCaption(entry)});
    for (int language = 0; language < 6; ++language)
        for (int game = 0; game < kPartyLogoCount; ++game)
            texts.push_back({logoShader(language, game), kPartyNames[language][game]});
    for (int number = 1; number <= 10; ++number)
    {
        texts.push_back({trophyShader(number), trophyCaption(number)});
        texts.push_back({lockedTrophyShader(number), trophyCaption(number)});
    }
    return texts;
}

bool ContentPictures::write(ContentOutput& out, const std::string& fontFolder)
{
    writeHud(out);
    writeFlags(out);
    ContentLettering lettering(fontFolder + "/DejaVuSans-Bold.ttf");
    if (!lettering.ready())
        return false;
    writeTrophies(out, lettering);
    writePortraits(out, lettering);
    writePartyLogos(out, lettering);
    return out.ok();
}

} // namespace content
