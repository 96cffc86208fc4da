#include "base/BcDisplaySystem.h"

#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "base/BcLog.h"
#include "base/BcTokeniser.h"
#include "render/RcShaderManager.h"
#include "scene/GsGraphics.h"
#include "sys/gpu/GpuTypes.h"

#include <cstdlib>

namespace
{

// A side of the window and the back buffer: the graphics device makes no surface wider or
// taller than its limit, and none of no size. A value outside keeps the size as it was, and
// is said when `report` (the one reading at start-up that says it).
void takeSide(const char* key, const BcString& value, int number, int32_t& side, bool report)
{
    if (number > 0 && number <= sys::kGpuMaxDimension)
    {
        side = number;
        return;
    }
    if (report)
        logError("Game.ini: \"%s %s\" is not a window size (1 to %d), so it stays %d.\n", key,
                 value.c_str(), sys::kGpuMaxDimension, static_cast<int>(side));
}

// Applies one two-token line; the first key that matches takes it.
void applySetting(BcDisplaySystem::Settings& settings, const BcString& key, const BcString& value,
                  bool report)
{
    const int number = std::atoi(value.c_str());
    if (key.compareNoCase("Width") == 0)
        takeSide("Width", value, number, settings.width, report);
    else if (key.compareNoCase("Height") == 0)
        takeSide("Height", value, number, settings.height, report);
    else if (key.compareNoCase("FullScreen") == 0)
        settings.fullScreen = number;
    else if (key.compareNoCase("VSync") == 0)
        settings.vSync = number;
    else if (key.compareNoCase("tvxoffset") == 0)
        settings.tvXOffset = number;
    else if (key.compareNoCase("tvyoffset") == 0)
        settings.tvYOffset = number;
    else if (key.compareNoCase("screenmode") == 0 && value.compareNoCase("ntsc") == 0)
        settings.pal = 0;
}

} // namespace

BcDisplaySystem::Settings BcDisplaySystem::readSettings(bool report)
{
    return readSettings(report, Settings());
}

BcDisplaySystem::Settings BcDisplaySystem::readSettings(bool report, Settings settings)
{
    for (BcTokeniser reader("Game.ini"); !reader.atEnd(); reader.nextLine())
        if (reader.tokenCount() == 2)
            applySetting(settings, reader.token(0), reader.token(1), report);
    return settings;
}

void BcDisplaySystem::initialise(sys::Window* window)
{
    m_camera = nullptr;
    m_settings = readSettings();
    GsGraphics::instance()->initialise(window, m_settings.width, m_settings.height,
                                       m_settings.fullScreen, m_settings.vSync,
                                       m_settings.tvXOffset, m_settings.tvYOffset, m_settings.pal);
}

void BcDisplaySystem::beginFrame()
{
    m_frameTime = static_cast<float>(BcFrameClock::instance()->gameTime());
    BcGraphFactory::instance()->updateDisplacementMaps(m_frameTime);
    RcShaderManager::instance()->update(m_frameTime);
    GsGraphics::instance()->beginFrame();
    ++m_framesBegun;
}

void BcDisplaySystem::endFrame()
{
    GsGraphics::instance()->endFrame();
    ++m_framesEnded;
}
