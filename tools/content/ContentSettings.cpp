/*
 * Builds the game's start-up configuration and two small drawn pictures, and hands each to the
 * ContentOutput it is given, by a path relative to that output. The input bindings are one
 * constant text, which write() and gameIni() share, so what a caller reads is what lands on disk.
 * The configure files are either literal text or small tables that the tools writers turn into
 * text. The pictures are painted pixel by pixel in memory and written together with the shader
 * that shows them. No state is kept between calls: everything passes through the output object.
 */
#include "tools/content/ContentSettings.h"

#include "tools/BrushTypesWriter.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/content/ContentFonts.h"
#include "tools/content/ContentImage.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentScreenLayer.h"

#include <cmath>

namespace content
{

namespace
{

// Keys for the keyboard and the mouse, the first pad for the single player's actions, and
// per-player pads for the two-player bindings. "Down" makes a binding fire once per press
// (menus, throws, pause); bindings without it follow the button while it is held.
constexpr const char kGameIni[] = R"(// Arrowfield Masters Zezov: window and input bindings
Width 640
Height 480
FullScreen 0
VSync 1
PlaySound 1
ShowFPS 0
Language 1

// The engine's log on standard output: 1 mutes its messages from the first frames on (errors
// and short notices still print), 0 shows every line
BcSuppressPrintf 1

// Developer console and leaving the game (the key table names F10 "10")
BindKey Console grave Down
BindKey ConsoleFullScreen f12 Down
BindKey ExitGame 10 Down

// Menus. Backspace is the name entry's: it rubs out a letter there, so it goes back nowhere
// (the name entry reads going back too, and going back would throw the name away).
BindKey menuup up Down
BindKey menudown down Down
BindKey menuleft left Down
BindKey menuright right Down
BindKey menuselect return Down
BindKey menuselect space Down
BindKey menucancel escape Down
BindMouseButton menuselect mbuttonleft Down
BindMouseButton menucancel mbuttonright Down
BindJoystickButton menuup jup Down
BindJoystickButton menudown jdown Down
BindJoystickButton menuleft jleft Down
BindJoystickButton menuright jright Down
BindJoystickButton menuselect jcross Down
BindJoystickButton menucancel jtriangle Down
BindKey left left Down
BindKey right right Down
BindJoystickButton left jleft Down
BindJoystickButton right jright Down

// Player select, name entry, quick-game and party menus
BindKey PlayerSelectUp up Down
BindKey PlayerSelectDown down Down
BindKey PlayerSelectLeft left Down
BindKey PlayerSelectRight right Down
BindKey nameentrydelete backspace Down
BindKey nameentrydelete del Down
BindJoystickButton PlayerSelectUp jup Down
BindJoystickButton PlayerSelectDown jdown Down
BindJoystickButton PlayerSelectLeft jleft Down
BindJoystickButton PlayerSelectRight jright Down
BindJoystickButton nameentrydelete jsquare Down
BindKey QuickGameUp up Down
BindKey QuickGameDown down Down
BindKey QuickGameLeft left Down
BindKey QuickGameRight right Down
BindJoystickButton QuickGameUp jup Down
BindJoystickButton QuickGameDown jdown Down
BindJoystickButton QuickGameLeft jleft Down
BindJoystickButton QuickGameRight jright Down
// Held, not pressed: the party rules page scrolls every frame the button is down, and the
// party menu steps on through the games while it stays down
BindKey PartyGameUp up
BindKey PartyGameDown down
BindJoystickButton PartyGameUp jup
BindJoystickButton PartyGameDown jdown

// The match: throwing, pausing and the cameras
BindKey Action space Down
BindKey Action return Down
BindMouseButton Action mbuttonleft Down
BindJoystickButton Action jcross Down
BindMouseButton MouseThrow mbuttonleft
BindKey Pause p Down
BindKey Pause pausekey Down
BindKey Pause escape Down
BindJoystickButton Pause jstart Down
BindKey Left a
BindKey Right d
BindJoystickButton Left jl1
BindJoystickButton Right jr1
BindKey PitchTrackCamera c Down
BindKey LookLock l Down
BindKey PartyThrow space Down
BindMouseButton PartyThrow mbuttonleft Down
BindJoystickButton PartyThrow jcross Down
BindJoystickButton AnalogLeftX jaxis0
BindJoystickButton AnalogLeftY jaxis1

// Player 1 (first pad) and player 2 (second pad), for every control scheme
BindKey Action1 space Down
BindMouseButton Action1 mbuttonleft Down
BindJoystickButton Action1 jcross Pad1 Down
BindJoystickButton AnalogLeftX1 jaxis0 Pad1 Default
BindJoystickButton AnalogLeftY1 jaxis1 Pad1 Default
BindJoystickButton AnalogRightX1 jaxis2 Pad1 Default
BindJoystickButton AnalogRightY1 jaxis3 Pad1 Default
BindKey DoubleSpeed1 shift
BindJoystickButton DoubleSpeed1 jr1 Pad1 Default
BindKey FullScreen1 z Down
BindJoystickButton FullScreen1 jl1 Pad1 Down
BindJoystickButton Cross1 jcross Pad1 Default
BindJoystickButton Circle1 jcircle Pad1 Down
BindKey Action2 return Down
BindMouseButton Action2 mbuttonleft Down
BindJoystickButton Action2 jcross Pad2 Down
BindJoystickButton AnalogLeftX2 jaxis0 Pad2 Default
BindJoystickButton AnalogLeftY2 jaxis1 Pad2 Default
BindJoystickButton AnalogRightX2 jaxis2 Pad2 Default
BindJoystickButton AnalogRightY2 jaxis3 Pad2 Default
BindKey DoubleSpeed2 control
BindJoystickButton DoubleSpeed2 jr1 Pad2 Default
BindKey FullScreen2 x Down
BindJoystickButton FullScreen2 jl1 Pad2 Down
BindJoystickButton Cross2 jcross Pad2 Default
BindJoystickButton Circle2 jcircle Pad2 Down
)";

// The render and collision kinds a level's brushes may name.
void writeBrushTypes(ContentOutput& out)
{
    // Each kind lists its flags in full and inherits nothing: "Shadow caster" repeats both flags
    // of "Lightmapped" before adding its own. "Hidden" has an empty list, so it goes without even
    // "Export".
    out.write("configure/brushrendertypes.cfg",
              tools::writeBrushTypes({{"Default", {"Export"}},
                                      {"Lightmapped", {"Export", "Lightmap"}},
                                      {"Shadow caster", {"Export", "Lightmap", "LightmapShadowCast"}},
                                      {"Hidden", {}}},
                                     {"// render kinds of level brushes"}));
    // "Wall" and "Floor" share only "Export". Between them they divide the six collision flags of
    // "Default": camera, bullet and zone trace go to the wall, both kinds of character and generic
    // objects to the floor. A new flag therefore has to be added to every kind that needs it.
    out.write("configure/brushcollisiontypes.cfg",
              tools::writeBrushTypes(
                  {{"Default",
                    {"Export", "CollideWith_PlayerCharacters", "CollideWith_NonePlayerCharacters",
                     "CollideWith_Camera", "CollideWith_Bullet", "CollideWith_ZoneTrace",
                     "CollideWith_GenericObject"}},
                   {"Wall", {"Export", "ImpactMark", "CollideWith_Camera", "CollideWith_Bullet",
                             "CollideWith_CoronaRay", "CollideWith_ZoneTrace"}},
                   {"Floor", {"Export", "DynamicLight", "CollideWith_PlayerCharacters",
                              "CollideWith_NonePlayerCharacters", "CollideWith_GenericObject"}},
                   {"None", {}}},
                  {"// collision kinds of level brushes"}));
}

void writeConfigure(ContentOutput& out)
{
    // Holds a comment line alone, so it defines no alias.
    out.write("configure/aliases.cfg", "// directory and word aliases shared by every script\n");
    // The scene's orders are plain numbers and have to stay below ContentScreenLayer::kBase; one
    // at or above it would count as part of the screen, and the flares would be drawn before it.
    // The HUD's order is an offset from that base, so it moves along when the renderer's flare
    // order changes. The steps of ten leave room for kinds in between.
    tools::ShaderConfigText config;
    // The scene's kinds of shader, and the HUD's in the screen layer, over the lens flares.
    config.sortOrders = {{"opaque", 0},
                         {"decal", 10},
                         {"blend", 20},
                         {"additive", 30},
                         {"hud", ContentScreenLayer::order(40)}};
    out.write("configure/shader.cfg", tools::writeShaderConfig(config));
    // Each word stands for a command the renderer's "rcore" understands.
    out.write("configure/consolecommands.txt",
              "// a word typed in the console stands for the words after it\n"
              "shaders rcore show shaders\n"
              "memory rcore show memory\n"
              "profile rcore profile\n");
    writeBrushTypes(out);
}

// A dark blue panel with faint scan lines: the console's backdrop.
void writeConsoleBackdrop(ContentOutput& out)
{
    // Colours are written with alpha in the top byte, then red, green and blue: 0xE0102040 is a
    // slightly transparent dark blue. The gradient goes in first because the lines are painted
    // over it: one pixel high on rows 0, 4, 8 up to 60, sixteen in all.
    ContentImage image(64, 64);
    image.fillGradient(0xE0102040u, 0xF0081020u);
    for (int row = 0; row < image.height(); row += 4)
        image.fillRect(0, row, image.width(), 1, 0xF0183060u);
    // The sort order is taken from ContentFonts instead of being a number here, so the backdrop
    // follows when the console's order is changed there.
    image.writeWithShader(out, "Shaders/console/console.tga", "Shaders/console/console.shader",
                          true, ContentFonts::kConsoleSortOrder);
}

// A dartboard-like target of rings on a dark field: shown while big states hand over.
void writeLoadingPicture(ContentOutput& out)
{
    ContentImage image(256, 256);
    image.fillGradient(0xFF101820u, 0xFF000000u);
    // Ring colours from the centre outwards: near black, red, cream, green.
    const uint32_t rings[] = {0xFF1A1A1Au, 0xFFB02020u, 0xFFE8DCB8u, 0xFF208040u};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            // Distance from the picture's middle to the pixel's centre; the half pixel makes the
            // rings symmetric, as columns 127 and 128 both lie 0.5 from the middle. Below 96 the
            // rings are 12 pixels wide, so the index runs from 0 to 7 and the four colours come
            // round twice. Pixel (200, 128) has r of about 72.5, which gives 6, then 2 after the
            // remainder: cream. From 96 outwards the gradient stays. The 128s and the 96 assume a
            // picture of 256 by 256.
            const double r = std::hypot(x + 0.5 - 128.0, y + 0.5 - 128.0);
            if (r < 96.0)
                image.set(x, y, rings[static_cast<int>(r / 12.0) % 4]);
        }
    // Every colour used here has full alpha, unlike the console's backdrop, and the flag before
    // the sort order is false where the backdrop passes true.
    image.writeWithShader(out, "Shaders/General/Loading.tga", "Shaders/General/Loading.shader",
                          false, ContentScreenLayer::kPanels);
}

} // namespace

// Returns a pointer to constant text that lives as long as the program, so the caller must not
// free it.
const char* ContentSettings::gameIni()
{
    return kGameIni;
}

// The steps write different paths and none reads what another wrote, so their order is free.
// Nothing is returned: a caller that needs to know how the writing went has to ask the output
// object.
void ContentSettings::write(ContentOutput& out)
{
    // The text goes out as it stands, with no check of action or key names. One key may serve
    // several actions: space is bound to menuselect, Action, PartyThrow and Action1, so rebinding
    // it means changing each of those lines.
    out.write("Game.ini", kGameIni);
    writeConfigure(out);
    writeConsoleBackdrop(out);
    writeLoadingPicture(out);
}

} // namespace content
