#include "world/GsGameSettings.h"

#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcTokeniser.h"
#include "platform/OsActionMap.h"
#include "platform/OsCore.h"
#include "render/RcRenderer.h"
#include "sound/SndDevice.h"
#include "sys/os/Directory.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

uint32_t GsGameSettings::s_brushDebugDraw = 1;
uint32_t GsGameSettings::s_octreeDebug = 0;
uint32_t GsGameSettings::s_meshDebugDraw = 0;

namespace
{

// Leading sign and digits; 0 without digits, clamped to the 32-bit range.
int32_t leadingInt(const BcString& text)
{
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number from the leading characters (sign, digits with at most one point, an
// exponent), 0.0 when they hold no digit. Words such as "nan" and "inf" and hex numbers are
// not decimal, so a setting is never NaN or infinite: "0x10" reads its leading "0", and a
// number beyond the float range reads as the largest finite float of its sign.
float leadingFloat(const BcString& text)
{
    const char* s = text.c_str();
    std::size_t end = 0;
    if (s[end] == '+' || s[end] == '-')
        ++end;
    std::size_t digits = 0;
    for (; isDecimalDigit(s[end]); ++end)
        ++digits;
    if (s[end] == '.')
        for (++end; isDecimalDigit(s[end]); ++end)
            ++digits;
    if (digits == 0)
        return 0.0f;
    if (s[end] == 'e' || s[end] == 'E')
    {
        std::size_t exponent = end + 1;
        if (s[exponent] == '+' || s[exponent] == '-')
            ++exponent;
        if (isDecimalDigit(s[exponent]))
        {
            while (isDecimalDigit(s[exponent]))
                ++exponent;
            end = exponent;
        }
    }
    const double value = BcString(std::string(s, end).c_str()).toFloat();
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

// Whether the value starts with a number as the readers above take one: a sign, then a digit,
// or for a float also a point and a digit.
bool startsWithNumber(const BcString& text, bool isFloat)
{
    const char* s = text.c_str();
    if (*s == '+' || *s == '-')
        ++s;
    return isDecimalDigit(s[0]) || (isFloat && s[0] == '.' && isDecimalDigit(s[1]));
}

// A value that is no number reads as 0: said, so that a slip ("PlaySound nan", "MouseYaw
// big") does not turn something off unseen.
void reportNotANumber(const char* key, const BcString& value, const char* consequence)
{
    logError("Game.ini: \"%s %s\" is not a number, so it reads as 0%s.\n", key, value.c_str(),
             consequence);
}

int32_t readInt(const char* key, const BcString& value, const char* consequence = "")
{
    if (!startsWithNumber(value, false))
        reportNotANumber(key, value, consequence);
    return leadingInt(value);
}

float readFloat(const char* key, const BcString& value)
{
    if (!startsWithNumber(value, true))
        reportNotANumber(key, value, "");
    return leadingFloat(value);
}

void setMask(const char* key, uint32_t& word, uint32_t mask, const BcString& value)
{
    if (readInt(key, value) != 0)
        word |= mask;
    else
        word &= ~mask;
}

struct MaskKey
{
    const char* key;
    uint32_t* word;
    uint32_t mask;
};

const MaskKey kMaskKeys[] = {
    {"DebugBrushAABB", &GsGameSettings::s_brushDebugDraw, 8},
    {"DebugBrushWire", &GsGameSettings::s_brushDebugDraw, 2},
    {"DebugBrushNormals", &GsGameSettings::s_brushDebugDraw, 4},
    {"DebugBrushPolys", &GsGameSettings::s_brushDebugDraw, 1},
    {"DebugBrushOctree", &GsGameSettings::s_octreeDebug, 1},
    {"DebugMeshAABB", &GsGameSettings::s_meshDebugDraw, 0x10},
    {"DebugMeshPolys", &GsGameSettings::s_meshDebugDraw, 1},
    {"DebugMeshWire", &GsGameSettings::s_meshDebugDraw, 2},
    {"DebugMeshBones", &GsGameSettings::s_meshDebugDraw, 4},
    {"DebugMeshBoneNames", &GsGameSettings::s_meshDebugDraw, 0x80},
    {"DebugMeshSpheres", &GsGameSettings::s_meshDebugDraw, 0x20},
    {"DebugMeshNormals", &GsGameSettings::s_meshDebugDraw, 8},
    {"DebugMeshMips", &GsGameSettings::s_meshDebugDraw, 0x40},
};

struct FloatKey
{
    const char* key;
    float GsGameSettings::*field;
};

const FloatKey kFloatKeys[] = {
    {"MousePitch", &GsGameSettings::mousePitch},
    {"MouseYaw", &GsGameSettings::mouseYaw},
    {"SpeedUpMult", &GsGameSettings::speedUpMult},
    {"SlowDownMult", &GsGameSettings::slowDownMult},
    {"CameraHeightMin", &GsGameSettings::cameraHeightMin},
    {"CameraHeightMax", &GsGameSettings::cameraHeightMax},
    {"CameraDistance", &GsGameSettings::cameraDistance},
    {"CameraDistanceMin", &GsGameSettings::cameraDistanceMin},
    {"CameraBoredDistance", &GsGameSettings::cameraBoredDistance},
    {"CameraCollisionSize", &GsGameSettings::cameraCollisionSize},
    {"CameraFadeDistMin", &GsGameSettings::cameraFadeDistMin},
    {"CameraFadeDistMax", &GsGameSettings::cameraFadeDistMax},
    {"CameraLookDownAngle", &GsGameSettings::cameraLookDownAngle},
    {"CameraUpwardSmoothing", &GsGameSettings::cameraUpwardSmoothing},
    {"CameraDownwardSmoothing", &GsGameSettings::cameraDownwardSmoothing},
    {"CameraFollowMidDist", &GsGameSettings::cameraFollowMidDist},
    {"CameraFollowSmoothDist", &GsGameSettings::cameraFollowSmoothDist},
    {"CameraFollowSmoothXZ", &GsGameSettings::cameraFollowSmoothXZ},
    {"CameraFollowSmoothUpY", &GsGameSettings::cameraFollowSmoothUpY},
    {"CameraFollowSmoothDownY", &GsGameSettings::cameraFollowSmoothDownY},
    {"CameraFollowSmoothLookatXZ", &GsGameSettings::cameraFollowSmoothLookatXZ},
    {"CameraFollowSmoothLookatUpY", &GsGameSettings::cameraFollowSmoothLookatUpY},
    {"CameraFollowSmoothLookatDownY", &GsGameSettings::cameraFollowSmoothLookatDownY},
    {"TimeTakenToGetBored", &GsGameSettings::timeTakenToGetBored},
};

struct IntKey
{
    const char* key;
    int32_t GsGameSettings::*field;
};

const IntKey kIntKeys[] = {
    {"DebugRender", &GsGameSettings::debugRender},
    {"DisplayFrontEnd", &GsGameSettings::displayFrontEnd},
    {"God", &GsGameSettings::god},
    {"DebugCamera", &GsGameSettings::debugCamera},
    {"DisplayOstinInfo", &GsGameSettings::displayOstinInfo},
    {"ProcessOstinWhenSpooking", &GsGameSettings::processOstinWhenSpooking},
    {"UseJoystick", &GsGameSettings::useJoystick},
    {"DisplayAcquisition", &GsGameSettings::displayAcquisition},
    {"DisplayAIPredictionPaths", &GsGameSettings::displayAIPredictionPaths},
    {"RenderNavigationNetwork", &GsGameSettings::renderNavigationNetwork},
    {"RenderMotionProbePaths", &GsGameSettings::renderMotionProbePaths},
    {"RenderCurrentWaypointPaths", &GsGameSettings::renderCurrentWaypointPaths},
    {"DisplayLookAtLines", &GsGameSettings::displayLookAtLines},
    {"DisplayBoneControllers", &GsGameSettings::displayBoneControllers},
    {"DisplayCollisionStats", &GsGameSettings::displayCollisionStats},
    {"RenderCollisionRays", &GsGameSettings::renderCollisionRays},
    {"LockZoneVis", &GsGameSettings::lockZoneVis},
    {"ScriptMessageBox", &GsGameSettings::scriptMessageBox},
    {"Language", &GsGameSettings::language},
};

struct TextKey
{
    const char* key;
    BcString GsGameSettings::*field;
    bool commandLineWins; // ignored when the command line had any word
};

const TextKey kTextKeys[] = {
    {"Level", &GsGameSettings::level, true},
    {"Game", &GsGameSettings::game, true},
    {"Start", &GsGameSettings::start, true},
    {"FrontEndLevel", &GsGameSettings::frontEndLevel, false},
    {"FrontEndStart", &GsGameSettings::frontEndStart, false},
    {"PlayerName", &GsGameSettings::playerName, false},
};

// Mode and scale of a modifier word; false when the word is not one.
bool readModifier(const BcString& modifier, int32_t& mode, float& scale)
{
    scale = 1.0f;
    mode = OsActionMap::kPlain;
    if (modifier.compareNoCase("Up") == 0)
        mode = OsActionMap::kAtOrBelow;
    else if (modifier.compareNoCase("Down") == 0)
        mode = OsActionMap::kAtOrAbove;
    else if (modifier.compareNoCase("Reversed") == 0)
        scale = -1.0f;
    else if (modifier.compareNoCase("Default") != 0)
        return false;
    return true;
}

// Pad of a device word; 0 when the word is not one.
int32_t readDevice(const BcString& device)
{
    if (device.compareNoCase("Pad1") == 0 || device.compareNoCase("Tap1A") == 0)
        return 2;
    if (device.compareNoCase("Tap1B") == 0)
        return 3;
    if (device.compareNoCase("Tap1C") == 0)
        return 4;
    if (device.compareNoCase("Tap1D") == 0)
        return 5;
    if (device.compareNoCase("Pad2") == 0)
        return 6;
    return 0;
}

// Binds one line of a known keyword; false for any other keyword.
bool bindAction(const BcString& keyword, const BcString& action, const BcString& button,
                int32_t device, int32_t mode, float scale)
{
    OsActionMap* map = OsActionMap::instance();
    if (keyword.compareNoCase("BindKey") == 0)
        map->bindKey(map->intern(action), button, mode, scale);
    else if (keyword.compareNoCase("BindMouseButton") == 0)
        map->bindMouseButton(map->intern(action), button, mode, scale);
    else if (keyword.compareNoCase("BindJoystickButton") == 0)
        map->bindJoystickButton(map->intern(action), button, device, mode, scale);
    else
        return false;
    return true;
}

// The folder a settings file is looked for in, absolute where the working folder can be read.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
    if (!folder.empty() && folder[0] == '/')
        return folder;
    const std::string working = sys::currentDirectory();
    if (working.empty())
        return folder.empty() ? "." : folder;
    return folder.empty() ? working : working + "/" + folder;
}

// The file's name and the folder it was looked for in.
struct IniPlace
{
    std::string name;
    std::string folder;
};

IniPlace placeOf(const BcString& iniPath)
{
    const std::string path = iniPath.c_str();
    const size_t slash = path.find_last_of('/');
    return {slash == std::string::npos ? path : path.substr(slash + 1), folderOf(path)};
}

// Without the file the game has its built-in settings and no key bindings at all, so the
// menus answer no key: the terminal and "error.log" say so, whatever the log's setting, with
// the reason and a remedy that mends that reason.
void reportUnreadableFile(const BcString& iniPath)
{
    const IniPlace place = placeOf(iniPath);
    int error = 0;
    const sys::ReadAccess access = sys::readAccess(iniPath.c_str(), error);
    const char* consequence = "the game runs with no key bindings and its built-in settings";
    switch (access)
    {
    case sys::ReadAccess::folder:
        logError("\"%s\" could not be read in %s: a folder stands in its place, so %s. Move the "
                 "folder away; then bash scripts/play.sh writes the default file, or run "
                 "zezov_content %s.\n",
                 place.name.c_str(), place.folder.c_str(), consequence, place.folder.c_str());
        return;
    case sys::ReadAccess::refused:
        if (error == EACCES || error == EPERM)
            logError("\"%s\" could not be read in %s: %s, so %s. Let it be read (chmod u+r "
                     "%s/%s) and start the game again.\n",
                     place.name.c_str(), place.folder.c_str(), std::strerror(error), consequence,
                     place.folder.c_str(), place.name.c_str());
        else
            logError("\"%s\" could not be read in %s: %s, so %s. Move it away; then bash "
                     "scripts/play.sh writes the default one, or run zezov_content %s.\n",
                     place.name.c_str(), place.folder.c_str(), std::strerror(error), consequence,
                     place.folder.c_str());
        return;
    case sys::ReadAccess::missing:
    case sys::ReadAccess::readable: // gone or changed since the open failed: as missing
        logError("\"%s\" could not be read in %s: there is no such file, so %s. bash "
                 "scripts/play.sh writes what is missing, or run zezov_content %s.\n",
                 place.name.c_str(), place.folder.c_str(), consequence, place.folder.c_str());
        return;
    }
}

// A file that binds nothing (empty, a few settings alone, or not a settings file at all)
// leaves every key, button and pad without an action: even the menus answer nothing, so this
// is said as a missing file is.
void reportNoBindings(const BcString& iniPath)
{
    const IniPlace place = placeOf(iniPath);
    logError("\"%s\" in %s binds no key: no key, button or pad does anything (closing the "
             "window or Ctrl+C ends the game). The default file binds them all: move this one "
             "away; then bash scripts/play.sh writes it again, or run zezov_content %s.\n",
             place.name.c_str(), place.folder.c_str(), place.folder.c_str());
}

} // namespace

GsGameSettings::GsGameSettings()
{
    BcString commandLine;
    OsCore::instance()->commandLine(commandLine);
    load(commandLine, "Game.ini");
}

GsGameSettings::GsGameSettings(const BcString& commandLine, const BcString& iniPath)
{
    load(commandLine, iniPath);
}

GsGameSettings::~GsGameSettings() = default;

void GsGameSettings::load(const BcString& commandLine, const BcString& iniPath)
{
    commandLine.splitWords(commandLineTokens);
    if (!commandLineTokens.empty())
        level = commandLineTokens[0];
    if (commandLineTokens.size() >= 2)
        start = commandLineTokens[1];

    const bool readable = fileExists(iniPath);
    if (!readable)
        reportUnreadableFile(iniPath);
    int32_t bindings = 0;
    for (BcTokeniser reader(iniPath); !reader.atEnd(); reader.nextLine())
    {
        switch (reader.tokenCount())
        {
        case 5:
            bindings += bindPadTap(reader.token(0), reader.token(1), reader.token(2),
                                   reader.token(3), reader.token(4));
            break;
        case 4:
            bindings += bindWithModifier(reader.token(0), reader.token(1), reader.token(2),
                                         reader.token(3));
            break;
        case 3:
            bindings += bindKey(reader.token(0), reader.token(1), reader.token(2));
            break;
        case 2:
            readSetting(reader.token(0), reader.token(1));
            break;
        default:
            break;
        }
    }
    if (readable && bindings == 0)
        reportNoBindings(iniPath);
    OsCore::instance()->setSaveDirectory("saves/");
}

int32_t GsGameSettings::readSetting(const BcString& key, const BcString& value)
{
    for (const MaskKey& entry : kMaskKeys)
        if (key.compareNoCase(entry.key) == 0)
        {
            setMask(entry.key, *entry.word, entry.mask, value);
            return 1;
        }
    for (const FloatKey& entry : kFloatKeys)
        if (key.compareNoCase(entry.key) == 0)
        {
            this->*entry.field = readFloat(entry.key, value);
            return 1;
        }
    for (const IntKey& entry : kIntKeys)
        if (key.compareNoCase(entry.key) == 0)
        {
            this->*entry.field = readInt(entry.key, value);
            return 1;
        }
    for (const TextKey& entry : kTextKeys)
        if (key.compareNoCase(entry.key) == 0)
        {
            if (!entry.commandLineWins || commandLineTokens.empty())
                this->*entry.field = value;
            return 1;
        }
    if (key.compareNoCase("PlaySound") == 0)
    {
        playSound = readInt("PlaySound", value, ": the game runs without sound") != 0 ? 1 : 0;
        SndDevice::instance()->setEnabled(playSound);
        return 1;
    }
    if (key.compareNoCase("BcSuppressPrintf") == 0)
    {
        setLogSuppressed(readInt("BcSuppressPrintf", value, ": the log is not muted"));
        return 1;
    }
    if (key.compareNoCase("ShowFPS") == 0)
    {
        // The renderer keeps the switch; the settings hold no copy of it.
        RcRenderer::instance()->setShowFrameRate(readInt("ShowFPS", value) != 0 ? 1 : 0);
        return 1;
    }
    return 0;
}

int32_t GsGameSettings::bindKey(const BcString& keyword, const BcString& action,
                                const BcString& button)
{
    return bindAction(keyword, action, button, 2, OsActionMap::kPlain, 1.0f) ? 1 : 0;
}

int32_t GsGameSettings::bindWithModifier(const BcString& keyword, const BcString& action,
                                         const BcString& button, const BcString& modifier)
{
    int32_t mode = 0;
    float scale = 1.0f;
    if (readModifier(modifier, mode, scale))
        return bindAction(keyword, action, button, 2, mode, scale) ? 1 : 0;
    // A pad button line may name its pad and leave out the mode word: the plain mode.
    const int32_t pad = readDevice(modifier);
    if (pad == 0 || keyword.compareNoCase("BindJoystickButton") != 0)
        return 0;
    return bindAction(keyword, action, button, pad, OsActionMap::kPlain, 1.0f) ? 1 : 0;
}

int32_t GsGameSettings::bindPadTap(const BcString& keyword, const BcString& action,
                                   const BcString& button, const BcString& device,
                                   const BcString& modifier)
{
    int32_t mode = 0;
    float scale = 1.0f;
    const int32_t pad = readDevice(device);
    if (pad == 0 || !readModifier(modifier, mode, scale) ||
        keyword.compareNoCase("BindJoystickButton") != 0)
        return 0;
    return bindAction(keyword, action, button, pad, mode, scale) ? 1 : 0;
}
