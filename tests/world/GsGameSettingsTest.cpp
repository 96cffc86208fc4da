/*
 * Checks how GsGameSettings turns the lines of a "Game.ini" and a command line into fields, debug
 * flags, bindings and log lines. Tests either read a written file through ReadSettings or call
 * readSetting and the bind methods on settings whose file does not exist. Reading also changes
 * state outside the settings object: the static debug flags, the log's suppression, the sound
 * device, the renderer and the action map. The fixture puts back the first three of these and the
 * sound device's switch, while bindings stay in the action map from test to test.
 */
#include "world/GsGameSettings.h"

#include "base/BcLog.h"
#include "platform/OsActionMap.h"
#include "render/RcRenderer.h"
#include "sound/SndDevice.h"
#include "sys/os/Directory.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// Settings read from a "Game.ini" of the given text and the given command line; the
// bindings they added to the action map are collected in `added`.
struct ReadSettings
{
    ReadSettings(const std::string& ini, const char* commandLine = "")
    {
        // The action map is shared by the whole run and may already hold earlier tests' bindings.
        // New ones are taken to be appended, so with 12 before and 13 after, only element 12 is
        // copied to added.
        const size_t before = OsActionMap::instance()->bindings().size();
        const std::string path = folder.write("Game.ini", ini);
        settings = std::make_unique<GsGameSettings>(commandLine, path.c_str());
        const auto& all = OsActionMap::instance()->bindings();
        added.assign(all.begin() + static_cast<long>(before), all.end());
    }
    TempDirectory folder;
    std::unique_ptr<GsGameSettings> settings;
    std::vector<OsActionMap::Binding> added;
};

class GameSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GsGameSettings::s_brushDebugDraw = 1;
        GsGameSettings::s_octreeDebug = 0;
        GsGameSettings::s_meshDebugDraw = 0;
        // PlaySound 0 switches the shared device off, so its state is remembered here and put back
        // in TearDown, which calls setEnabled only if the state changed.
        m_soundWasEnabled = SndDevice::instance()->isEnabled();
    }
    void TearDown() override
    {
        setLogSuppressed(0);
        if (SndDevice::instance()->isEnabled() != m_soundWasEnabled)
            SndDevice::instance()->setEnabled(m_soundWasEnabled);
        GsGameSettings::s_brushDebugDraw = 1;
        GsGameSettings::s_octreeDebug = 0;
        GsGameSettings::s_meshDebugDraw = 0;
    }
    int m_soundWasEnabled = 0;
};

TEST_F(GameSettingsTest, DefaultsWithoutAFile)
{
    GsGameSettings settings("", "no-such-folder/Game.ini");
    EXPECT_STREQ(settings.level.c_str(), "Default");
    EXPECT_STREQ(settings.frontEndLevel.c_str(), "FrontEnd");
    EXPECT_STREQ(settings.frontEndStart.c_str(), "Player");
    EXPECT_STREQ(settings.playerName.c_str(), "noname");
    EXPECT_FLOAT_EQ(settings.cameraCollisionSize, 24.0f);
    EXPECT_FLOAT_EQ(settings.slowDownMult, 0.05f);
    EXPECT_EQ(settings.displayFrontEnd, 1);
    EXPECT_EQ(settings.playSound, 1);
    EXPECT_EQ(settings.language, 1);
    // Brush polygons draw from the start.
    EXPECT_EQ(GsGameSettings::s_brushDebugDraw, 1u);
    EXPECT_EQ(GsGameSettings::s_meshDebugDraw, 0u);
}

// Bytes that are no settings file: a fixed pseudo-random run, line breaks and nul among them.
std::string randomBytes()
{
    std::string bytes;
    // The fixed seed gives the same bytes on each run. The state wraps at 32 bits and the top byte
    // is used, as the low bits of such a generator repeat quickly. The first step gives 87628868,
    // whose top byte is 5.
    uint32_t state = 12345;
    for (int i = 0; i < 600; ++i)
    {
        state = state * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(state >> 24));
    }
    return bytes;
}

// A "Game.ini" that cannot be read, or that binds no key, leaves every key dead: one line on
// standard output and in "error.log" says so whatever the log's setting, naming the folder,
// the cause, and a remedy for that cause (play.sh writes only a missing file again). A file
// that binds a key says nothing.
TEST_F(GameSettingsTest, AFileThatLeavesEveryKeyDeadIsSaidInOneLine)
{
    const std::string noBindings = "the game runs with no key bindings and its built-in settings";
    const struct
    {
        const char* name;
        // Makes the file (or what stands in its place) in the folder; null: nothing.
        void (*make)(const TempDirectory& folder);
        // The line, with <dir> for the folder; null: nothing is said.
        const char* line;
        bool needsNonRoot; // the system lets root read any file
    } cases[] = {
        {"missing", nullptr,
         "\"Game.ini\" could not be read in <dir>: there is no such file, so <none>. bash "
         "scripts/play.sh writes what is missing, or run zezov_content <dir>.",
         false},
        {"a folder in its place",
         [](const TempDirectory& folder) { folder.write("Game.ini/inside.txt", "BindKey a b\n"); },
         "\"Game.ini\" could not be read in <dir>: a folder stands in its place, so <none>. Move "
         "the folder away; then bash scripts/play.sh writes the default file, or run "
         "zezov_content <dir>.",
         false},
        {"a link that leads to itself",
         [](const TempDirectory& folder)
         { ASSERT_EQ(::symlink("Game.ini", (folder.path() + "/Game.ini").c_str()), 0); },
         "\"Game.ini\" could not be read in <dir>: Too many levels of symbolic links, so <none>. "
         "Move it away; then bash scripts/play.sh writes the default one, or run zezov_content "
         "<dir>.",
         false},
        {"not to be read",
         [](const TempDirectory& folder)
         { ::chmod(folder.write("Game.ini", "BindKey Pause p\n").c_str(), 0200); },
         "\"Game.ini\" could not be read in <dir>: Permission denied, so <none>. Let it be read "
         "(chmod u+r <dir>/Game.ini) and start the game again.",
         true},
        {"empty", [](const TempDirectory& folder) { folder.write("Game.ini", ""); },
         "\"Game.ini\" in <dir> binds no key: no key, button or pad does anything (closing the "
         "window or Ctrl+C ends the game). The default file binds them all: move this one away; "
         "then bash scripts/play.sh writes it again, or run zezov_content <dir>.",
         false},
        {"settings alone",
         [](const TempDirectory& folder)
         { folder.write("Game.ini", "Width 1280\nHeight 960\nFullScreen 1\nPlaySound 0\n"); },
         "\"Game.ini\" in <dir> binds no key", false},
        {"binding lines nothing takes",
         [](const TempDirectory& folder) {
             // Three lines, three reasons to bind nothing: an unknown command word, an unknown
             // modifier, and a line that starts with //.
             folder.write("Game.ini",
                          "BindKeys Pause p\nBindKey Pause p Sideways\n// BindKey a b\n");
         },
         "\"Game.ini\" in <dir> binds no key", false},
        {"random bytes",
         [](const TempDirectory& folder) { folder.write("Game.ini", randomBytes()); },
         "\"Game.ini\" in <dir> binds no key", false},
        {"one binding",
         [](const TempDirectory& folder)
         { folder.write("Game.ini", "Width 800\nBindKey Pause p\n"); },
         nullptr, false},
        {"one pad binding",
         [](const TempDirectory& folder)
         { folder.write("Game.ini", "BindJoystickButton Pause jstart Pad2 Down\n"); },
         nullptr, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Mode 0200 leaves the file write-only, but root could still read it and the expected line
        // would not come.
        if (c.needsNonRoot && ::geteuid() == 0)
            continue;
        TempDirectory folder;
        // The settings open "Game.ini" by its relative name, so the process must stand in this
        // round's own folder; "error.log" is then read from there too.
        ScopedWorkingDirectory inside(folder.path());
        if (c.make)
            c.make(folder);
        setLogSuppressed(1); // said whatever the log's setting
        testing::internal::CaptureStdout();
        {
            GsGameSettings settings("", "Game.ini");
        }
        const std::string printed = testing::internal::GetCapturedStdout();
        setLogSuppressed(0);
        std::ifstream errorLog(folder.path() + "/error.log");
        // The extra parentheses round the first iterator keep this from being parsed as a function
        // declaration. A missing log gives an empty string, which the silent cases accept.
        const std::string logged((std::istreambuf_iterator<char>(errorLog)),
                                 std::istreambuf_iterator<char>());
        if (!c.line)
        {
            EXPECT_EQ(printed, "");
            EXPECT_EQ(logged, "");
            continue;
        }
        // Replaces each mark until none is left, so a text must not contain its own mark or the
        // loop would not end. The folder comes from currentDirectory(), whose spelling may differ
        // from folder.path() where a link is involved.
        std::string line = c.line;
        for (const auto& [mark, text] : {std::pair<std::string, std::string>{"<none>", noBindings},
                                         {"<dir>", sys::currentDirectory()}})
            for (size_t at; (at = line.find(mark)) != std::string::npos;)
                line.replace(at, mark.size(), text);
        // rfind from position 0 tests for a prefix, so the shortened lines of the table match the
        // start of the full message.
        EXPECT_EQ(printed.rfind("outputDebugString: " + line, 0), 0u) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
        EXPECT_NE(logged.find("\n" + line), std::string::npos) << logged;
    }
}

TEST_F(GameSettingsTest, EachKeyType)
{
    // Each line tests one rule: keys ignore case ("mousepitch"), a number ends at the first
    // character that does not fit ("2x" is 2, "-3junk" is -3), and a word reads as 0 for a number
    // key. Unknown keys and the six-word line are passed over, and "Level Arena" at the end shows
    // that reading goes on after them.
    ReadSettings read("CameraDistance 150.5\n"
                      "mousepitch 2x\n"
                      "SpeedUpMult abc\n"
                      "God 7\n"
                      "LockZoneVis -3junk\n"
                      "ScriptMessageBox nothing\n"
                      "Language 99999999999\n"
                      "PlayerName Darren\n"
                      "FrontEndLevel Menus\n"
                      "DebugBrushAABB 1\n"
                      "DebugBrushPolys 0\n"
                      "DebugMeshMips 5\n"
                      "DebugMeshBoneNames 1\n"
                      "DebugBrushOctree 2\n"
                      "UnknownKey 5\n"
                      "Width 800\n"
                      "a b c d e f\n"
                      "Level Arena\n");
    const GsGameSettings& s = *read.settings;
    EXPECT_FLOAT_EQ(s.cameraDistance, 150.5f);
    EXPECT_FLOAT_EQ(s.mousePitch, 2.0f);
    EXPECT_FLOAT_EQ(s.speedUpMult, 0.0f);
    EXPECT_EQ(s.god, 7);
    EXPECT_EQ(s.lockZoneVis, -3);
    EXPECT_EQ(s.scriptMessageBox, 0);
    EXPECT_EQ(s.language, INT32_MAX);
    // Values from the file arrive lower-cased.
    EXPECT_STREQ(s.playerName.c_str(), "darren");
    EXPECT_STREQ(s.frontEndLevel.c_str(), "menus");
    EXPECT_STREQ(s.level.c_str(), "arena");
    // Starts at 1 from SetUp: DebugBrushAABB 1 adds 8, giving 9, and DebugBrushPolys 0 clears 1,
    // leaving 8.
    EXPECT_EQ(GsGameSettings::s_brushDebugDraw, 8u);
    // Two bits, 0x40 and 0x80, come from the two DebugMesh lines; the 5 counts only as nonzero.
    EXPECT_EQ(GsGameSettings::s_meshDebugDraw, 0xC0u);
    EXPECT_EQ(GsGameSettings::s_octreeDebug, 1u);
    EXPECT_TRUE(read.added.empty());
}

// The answer is about the key, not the value: "0" still gives 1 for ShowFPS, while Width gives 0
// although a Width line in a file passes without complaint.
TEST_F(GameSettingsTest, ReadSettingAnswersWhetherTheKeyIsKnown)
{
    GsGameSettings settings("", "no-such-folder/Game.ini");
    EXPECT_EQ(settings.readSetting("CAMERADISTANCE", "3"), 1);
    EXPECT_FLOAT_EQ(settings.cameraDistance, 3.0f);
    EXPECT_EQ(settings.readSetting("Width", "3"), 0);
    EXPECT_EQ(settings.readSetting("ShowFPS", "0"), 1);
    EXPECT_EQ(settings.readSetting("DebugBrushPolys", "0"), 1);
    EXPECT_EQ(GsGameSettings::s_brushDebugDraw, 0u);
    EXPECT_EQ(settings.readSetting("DebugBrushPolys", "1"), 1);
    EXPECT_EQ(GsGameSettings::s_brushDebugDraw, 1u);
}

// Floats are decimal numbers from the leading characters, never NaN or infinite.
TEST_F(GameSettingsTest, FloatsAreDecimalFromTheLeadingCharactersAndFinite)
{
    struct Case
    {
        std::string value;
        float expected;
    };
    // The leading decimal number counts, and none means 0. "4e-1z" stops at z and gives 0.4; "1e"
    // and "2e+" have no exponent digits, so the e is left out and they give 1 and 2. The last rows
    // lie on both sides of the largest float, about 3.4028e38: 3.5e38 is held at it, 3.4e38 passes
    // unchanged.
    const Case cases[] = {
        {"150.5", 150.5f},
        {"-2.5e2", -250.0f},
        {"+3", 3.0f},
        {".5", 0.5f},
        {"7.", 7.0f},
        {"3x", 3.0f},
        {"1e", 1.0f},
        {"2e+", 2.0f},
        {"4e-1z", 0.4f},
        {"1e-999", 0.0f},
        {"", 0.0f},
        {".", 0.0f},
        {"-", 0.0f},
        {"e5", 0.0f},
        {"abc", 0.0f},
        // Words and hex numbers are not decimal.
        {"nan", 0.0f},
        {"-nan", 0.0f},
        {"nan(1)", 0.0f},
        {"inf", 0.0f},
        {"-inf", 0.0f},
        {"infinity", 0.0f},
        {"0x10", 0.0f},
        {"-0x10", 0.0f},
        {"0x1p4", 0.0f},
        {"1x10", 1.0f},
        // Beyond the float range: the largest finite float of the sign.
        {"1e999", FLT_MAX},
        {"-1e999", -FLT_MAX},
        {"3.5e38", FLT_MAX},
        {"-3.5e38", -FLT_MAX},
        {"1" + std::string(400, '0'), FLT_MAX},
        {"3.4e38", 3.4e38f},
    };
    const struct
    {
        const char* key;
        float GsGameSettings::*field;
    } keys[] = {
        {"CameraLookDownAngle", &GsGameSettings::cameraLookDownAngle},
        {"CameraCollisionSize", &GsGameSettings::cameraCollisionSize},
        {"MousePitch", &GsGameSettings::mousePitch},
    };
    GsGameSettings settings("", "no-such-folder/Game.ini");
    for (const Case& c : cases)
    {
        SCOPED_TRACE("\"" + c.value + "\"");
        for (const auto& key : keys)
        {
            SCOPED_TRACE(key.key);
            ASSERT_EQ(settings.readSetting(key.key, c.value.c_str()), 1);
            const float read = settings.*key.field;
            EXPECT_TRUE(std::isfinite(read));
            EXPECT_EQ(read, c.expected);
        }
    }
    // The same through the file, whose tokens arrive lower-cased.
    ReadSettings read("CameraLookDownAngle NaN\nCameraCollisionSize INF\nMouseYaw 0X10\n"
                      "CameraDistance 1E999\n");
    EXPECT_EQ(read.settings->cameraLookDownAngle, 0.0f);
    EXPECT_EQ(read.settings->cameraCollisionSize, 0.0f);
    EXPECT_EQ(read.settings->mouseYaw, 0.0f);
    EXPECT_EQ(read.settings->cameraDistance, FLT_MAX);
}

// A number key whose value does not start with a number reads as 0, and that is said in one
// line: "PlaySound nan" would otherwise turn the sound off unseen. A value with a number in
// front ("2x") is read as the number, as the rule always was, and says nothing.
TEST_F(GameSettingsTest, AValueThatIsNoNumberIsSaidAndReadsAsZero)
{
    // An integer key needs a digit after the optional sign, so "God .5" is no number, while the
    // float key CameraDistance takes .5 and -.5e1. PlayerName holds text and UnknownKey has no
    // setting, so neither is reported. The PlaySound and BcSuppressPrintf lines add what the 0
    // leads to.
    const struct
    {
        const char* line;
        const char* said; // null: nothing
    } cases[] = {
        {"PlaySound nan", "Game.ini: \"PlaySound nan\" is not a number, so it reads as 0: the game "
                          "runs without sound."},
        {"PlaySound on", "Game.ini: \"PlaySound on\" is not a number, so it reads as 0: the game "
                         "runs without sound."},
        {"PlaySound 2x", nullptr},
        {"PlaySound -1", nullptr},
        {"BcSuppressPrintf yes", "Game.ini: \"BcSuppressPrintf yes\" is not a number, so it reads "
                                 "as 0: the log is not muted."},
        {"CameraDistance abc", "Game.ini: \"CameraDistance abc\" is not a number, so it reads as "
                               "0."},
        {"CameraDistance .5", nullptr},
        {"CameraDistance -.5e1", nullptr},
        {"God +", "Game.ini: \"God +\" is not a number, so it reads as 0."},
        {"God .5", "Game.ini: \"God .5\" is not a number, so it reads as 0."},
        {"DebugBrushAABB x", "Game.ini: \"DebugBrushAABB x\" is not a number, so it reads as 0."},
        {"ShowFPS off", "Game.ini: \"ShowFPS off\" is not a number, so it reads as 0."},
        {"PlayerName 12", nullptr},
        {"UnknownKey abc", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        testing::internal::CaptureStdout();
        // The added binding keeps the line about a file that binds no key out of the output, which
        // is compared whole below.
        ReadSettings read(std::string(c.line) + "\nBindKey Pause p\n");
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, c.said ? "outputDebugString: " + std::string(c.said) + "\n\n" : "");
        // "nan" and "on" store 0; "2x" and "-1" both store 1, so the field is a switch and not the
        // number itself.
        if (std::string(c.line).rfind("PlaySound", 0) == 0)
        {
            EXPECT_EQ(read.settings->playSound, c.said ? 0 : 1);
        }
    }
    // The ShowFPS case reaches the shared renderer, so its instance is dropped and the setting
    // does not carry over to later tests.
    RcRenderer::destroyInstance();
}

TEST_F(GameSettingsTest, AKeyGivenTwiceKeepsTheLaterLine)
{
    ReadSettings read("God 1\nGod 2\nPlayerName first\nplayername second\n");
    EXPECT_EQ(read.settings->god, 2);
    EXPECT_STREQ(read.settings->playerName.c_str(), "second");
}

TEST_F(GameSettingsTest, SwitchesOutsideTheSettings)
{
    // Each of the three keys acts on shared state, not just on a field. TearDown undoes the sound
    // and log changes but not the renderer's, hence the destroyInstance at the end.
    ReadSettings read("PlaySound 0\nBcSuppressPrintf 1\nShowFPS 0\n");
    EXPECT_EQ(read.settings->playSound, 0);
    EXPECT_EQ(SndDevice::instance()->isEnabled(), 0);
    EXPECT_NE(logSuppressed(), 0);
    EXPECT_EQ(RcRenderer::instance()->showFrameRate(), 0);
    RcRenderer::destroyInstance();
}

TEST_F(GameSettingsTest, CommandLineOverridesLevelGameAndStart)
{
    const std::string ini = "Level FileLevel\nGame FileGame\nStart FileStart\n";
    {
        // Runs of spaces separate tokens and make no empty ones, so there are three. The first is
        // the level and the second the start; "extra" is checked only in the token list.
        // Command-line text keeps its capitals, unlike the file's.
        ReadSettings read(ini, "  MyLevel   MyStart extra ");
        const GsGameSettings& s = *read.settings;
        EXPECT_STREQ(s.level.c_str(), "MyLevel");
        EXPECT_STREQ(s.start.c_str(), "MyStart");
        // The command line names no game, yet the file's "filegame" is gone: a level on the
        // command line puts game and, if not given, start back to "Default".
        EXPECT_STREQ(s.game.c_str(), "Default");
        ASSERT_EQ(s.commandLineTokens.size(), 3u);
        EXPECT_STREQ(s.commandLineTokens[2].c_str(), "extra");
    }
    {
        ReadSettings read(ini, "OnlyLevel");
        EXPECT_STREQ(read.settings->level.c_str(), "OnlyLevel");
        EXPECT_STREQ(read.settings->start.c_str(), "Default");
        EXPECT_STREQ(read.settings->game.c_str(), "Default");
    }
    {
        ReadSettings read(ini, "");
        EXPECT_STREQ(read.settings->level.c_str(), "filelevel");
        EXPECT_STREQ(read.settings->game.c_str(), "filegame");
        EXPECT_STREQ(read.settings->start.c_str(), "filestart");
        EXPECT_TRUE(read.settings->commandLineTokens.empty());
    }
}

TEST_F(GameSettingsTest, BindingForms)
{
    struct Case
    {
        const char* line;
        int device; // -1: no binding
        // 0 by default, 1 for Up, 2 for Down. Reversed is no mode of its own: mode stays 0 and
        // scale becomes -1.
        int mode;
        float scale;
    };
    // Device 0 is for keys, 1 for mouse buttons, 2 to 6 for joystick buttons: Pad1, Tap1A or no
    // place give 2, Tap1B to Tap1D give 3 to 5, Pad2 gives 6. The fourth word may be a modifier or
    // a pad place; with five words the place comes first. Keys and mouse buttons refuse a pad
    // place, and an unknown word drops the whole line.
    const Case cases[] = {
        {"BindKey fire space", 0, 0, 1.0f},
        {"bindmousebutton fire left", 1, 0, 1.0f},
        {"BindJoystickButton fire a", 2, 0, 1.0f},
        {"BindKey fire space Up", 0, 1, 1.0f},
        {"BindKey fire space Down", 0, 2, 1.0f},
        {"BindKey fire space Reversed", 0, 0, -1.0f},
        {"BindKey fire space DEFAULT", 0, 0, 1.0f},
        {"BindKey fire space Sideways", -1, 0, 0.0f},
        {"BindMouseButton fire left Down", 1, 2, 1.0f},
        {"BindJoystickButton fire a Up", 2, 1, 1.0f},
        {"BindJoystickButton fire a Pad1 Default", 2, 0, 1.0f},
        {"BindJoystickButton fire a Tap1A Default", 2, 0, 1.0f},
        {"BindJoystickButton fire a Tap1B Up", 3, 1, 1.0f},
        {"BindJoystickButton fire a Tap1C Reversed", 4, 0, -1.0f},
        {"BindJoystickButton fire a Tap1D Down", 5, 2, 1.0f},
        {"BindJoystickButton fire a Pad2 Default", 6, 0, 1.0f},
        {"BindJoystickButton fire a Pad3 Default", -1, 0, 0.0f},
        {"BindJoystickButton fire a Pad1 Sideways", -1, 0, 0.0f},
        {"BindJoystickButton fire a Pad1", 2, 0, 1.0f},
        {"BindJoystickButton fire a pad2", 6, 0, 1.0f},
        {"BindJoystickButton fire a Tap1C", 4, 0, 1.0f},
        {"BindJoystickButton fire a Pad3", -1, 0, 0.0f},
        {"BindKey fire a Pad1", -1, 0, 0.0f},
        {"BindMouseButton fire left Pad2", -1, 0, 0.0f},
        {"BindKey fire a Pad1 Default", -1, 0, 0.0f},
        {"BindNothing fire a", -1, 0, 0.0f},
        {"BindNothing fire a Up", -1, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        ReadSettings read(std::string(c.line) + "\n");
        if (c.device < 0)
        {
            EXPECT_TRUE(read.added.empty());
            continue;
        }
        // One line adds one binding even where an equal one exists: "BindKey fire space" and its
        // DEFAULT form give the same binding, and each is counted.
        ASSERT_EQ(read.added.size(), 1u);
        const OsActionMap::Binding& b = read.added[0];
        EXPECT_EQ(b.device, c.device);
        EXPECT_EQ(b.mode, c.mode);
        EXPECT_FLOAT_EQ(b.scale, c.scale);
        EXPECT_TRUE(b.action == OsActionMap::instance()->intern("fire"));
    }
}

// The three methods take three, four and five words; the fourth word of bindWithModifier is a
// modifier or a pad place, while bindPadTap takes both. 1 means the words were accepted. 0 comes
// from an unknown command word, an unknown modifier, or a pad place with a command other than
// BindJoystickButton.
TEST_F(GameSettingsTest, BindReturnValues)
{
    GsGameSettings settings("", "no-such-folder/Game.ini");
    EXPECT_EQ(settings.bindKey("BindKey", "jump", "space"), 1);
    EXPECT_EQ(settings.bindKey("Bind", "jump", "space"), 0);
    EXPECT_EQ(settings.bindWithModifier("BindKey", "jump", "space", "Up"), 1);
    EXPECT_EQ(settings.bindWithModifier("BindKey", "jump", "space", "Left"), 0);
    EXPECT_EQ(settings.bindWithModifier("BindJoystickButton", "jump", "a", "Pad2"), 1);
    EXPECT_EQ(settings.bindWithModifier("BindKey", "jump", "space", "Pad2"), 0);
    EXPECT_EQ(settings.bindPadTap("BindJoystickButton", "jump", "a", "Tap1B", "Up"), 1);
    EXPECT_EQ(settings.bindPadTap("BindMouseButton", "jump", "a", "Tap1B", "Up"), 0);
}

} // namespace
