#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <cstdint>
#include <vector>

// Start-up options and developer switches. Filled once, on first use: built-in defaults,
// then the program's command line, then "Game.ini" in the working directory (read through
// the script tokeniser, so every value from the file arrives lower-cased). Lines of the file
// the settings do not know (the display keys, the window size) are ignored. Main thread only.
class GsGameSettings : public BcSingletonObject<GsGameSettings>
{
    BC_DECLARE_CLASS(GsGameSettings, BcSingletonObject<GsGameSettings>)

public:
    // Reads the engine core's command line and "Game.ini".
    GsGameSettings();
    // Reads the given command line and settings file (the file may be missing).
    GsGameSettings(const BcString& commandLine, const BcString& iniPath);
    ~GsGameSettings() override;

    // One two-token line; 1 when the key is known, else 0 and nothing changes.
    int32_t readSetting(const BcString& key, const BcString& value);
    // "BindKey", "BindMouseButton" or "BindJoystickButton" action button; 1 when bound.
    int32_t bindKey(const BcString& keyword, const BcString& action, const BcString& button);
    // The same with a modifier ("Up", "Down", "Reversed", "Default"), or for
    // "BindJoystickButton" a device word ("Pad1", "Pad2", "Tap1A" to "Tap1D") in the plain
    // mode; 0 when not recognised.
    int32_t bindWithModifier(const BcString& keyword, const BcString& action,
                             const BcString& button, const BcString& modifier);
    // "BindJoystickButton" action button device modifier; the device word picks the pad.
    int32_t bindPadTap(const BcString& keyword, const BcString& action, const BcString& button,
                       const BcString& device, const BcString& modifier);

    // Process-wide debug-draw words. Brush drawing shows the polygons while bit 0 of the
    // brush word is set, so that word starts at 1.
    static uint32_t s_brushDebugDraw;
    static uint32_t s_octreeDebug;
    static uint32_t s_meshDebugDraw;

    BcString frontEndLevel = "FrontEnd";
    BcString frontEndStart = "Player";
    BcString level = "Default";
    BcString game = "Default";
    BcString start = "Default";
    BcString playerName = "noname";

    float mousePitch = 1.0f;
    float mouseYaw = 1.0f;
    float speedUpMult = 4.0f;
    float slowDownMult = 0.05f;
    float cameraHeightMin = 70.0f;
    float cameraHeightMax = 95.0f;
    float cameraDistance = 210.0f;
    float cameraDistanceMin = 23.0f;
    float cameraBoredDistance = 1.2f;
    float cameraCollisionSize = 24.0f;
    float cameraFadeDistMin = 30.0f;
    float cameraFadeDistMax = 50.0f;
    float cameraLookDownAngle = 0.1f;
    float cameraUpwardSmoothing = 0.025f;
    float cameraDownwardSmoothing = 0.008f;
    float cameraFollowMidDist = 110.0f;
    float cameraFollowSmoothDist = 0.002f;
    float cameraFollowSmoothXZ = 0.008f;
    float cameraFollowSmoothUpY = 0.008f;
    float cameraFollowSmoothDownY = 0.008f;
    float cameraFollowSmoothLookatXZ = 0.01f;
    float cameraFollowSmoothLookatUpY = 0.025f;
    float cameraFollowSmoothLookatDownY = 0.025f;
    float timeTakenToGetBored = 45.0f;

    int32_t god = 0;
    int32_t debugRender = 0;
    int32_t displayFrontEnd = 1;
    int32_t debugCamera = 0;
    int32_t displayOstinInfo = 0;
    int32_t processOstinWhenSpooking = 0;
    int32_t useJoystick = 0;
    int32_t displayAcquisition = 0;
    int32_t displayAIPredictionPaths = 0;
    int32_t renderNavigationNetwork = 0;
    int32_t renderMotionProbePaths = 0;
    int32_t renderCurrentWaypointPaths = 0;
    int32_t displayLookAtLines = 0;
    int32_t displayBoneControllers = 0;
    int32_t displayCollisionStats = 0;
    int32_t renderCollisionRays = 0;
    int32_t lockZoneVis = 0;
    int32_t scriptMessageBox = 0;
    int32_t playSound = 1;

    // The white-space-separated words of the command line, case kept.
    std::vector<BcString> commandLineTokens;

    int32_t language = 1;

private:
    void load(const BcString& commandLine, const BcString& iniPath);
};
