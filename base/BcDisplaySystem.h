#pragma once

#include "base/BcSingletonObject.h"

#include <cstdint>

class GsCamera;
namespace sys
{
class Window;
}

// The engine's front to the display: brings the renderer up for the window with the display
// settings of "Game.ini", opens and closes every frame around the drawing of the state tree
// and the console, and holds the current camera. Main thread only.
class BcDisplaySystem : public BcSingletonObject<BcDisplaySystem>
{
    BC_DECLARE_CLASS(BcDisplaySystem, BcSingletonObject<BcDisplaySystem>)

public:
    // The display keys of "Game.ini" and their defaults.
    struct Settings
    {
        int32_t width = 640;
        int32_t height = 480;
        int32_t fullScreen = 0;
        int32_t vSync = 0;
        int32_t tvXOffset = 0;
        int32_t tvYOffset = 0;
        int32_t pal = 1; // 0 selects NTSC
    };

    // Reads the settings and brings the renderer up for the window (not owned).
    void initialise(sys::Window* window);
    // Brings the shaders to the frame's game time and opens the renderer's frame.
    virtual void beginFrame();
    // Closes the renderer's frame (flush and present).
    virtual void endFrame();

    // Settings from the two-token lines of "Game.ini", starting from `settings` (the
    // defaults unless given). A width or height outside 1 to the graphics device's limit keeps
    // the size as it was; with `report` that is said in one line (the engine core's reading of
    // the window size says it, so that a start-up says it once).
    static Settings readSettings(bool report = false);
    static Settings readSettings(bool report, Settings settings);

    // The current camera (not owned); null until a level or a match sets one.
    void setCamera(GsCamera* camera) { m_camera = camera; }
    GsCamera* camera() const { return m_camera; }
    // The game time in seconds of the frame being drawn.
    float frameTime() const { return m_frameTime; }
    const Settings& settings() const { return m_settings; }
    int32_t framesBegun() const { return m_framesBegun; }
    int32_t framesEnded() const { return m_framesEnded; }

private:
    Settings m_settings;
    GsCamera* m_camera = nullptr;
    float m_frameTime = 0.0f;
    int32_t m_framesBegun = 0;
    int32_t m_framesEnded = 0;
};
