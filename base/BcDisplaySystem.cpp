#include "base/BcDisplaySystem.h"

#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "base/BcTokeniser.h"
#include "render/RcShaderManager.h"
#include "scene/GsGraphics.h"

#include <cstdlib>

namespace
{

// Applies one two-token line; the first key that matches takes it.
void applySetting(BcDisplaySystem::Settings& settings, const BcString& key, const BcString& value)
{
    const int number = std::atoi(value.c_str());
    // The back buffer, like the window, keeps its size when the value is no size.
    if (key.compareNoCase("Width") == 0)
        settings.width = number > 0 ? number : settings.width;
    else if (key.compareNoCase("Height") == 0)
        settings.height = number > 0 ? number : settings.height;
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

BcDisplaySystem::Settings BcDisplaySystem::readSettings()
{
    Settings settings;
    for (BcTokeniser reader("Game.ini"); !reader.atEnd(); reader.nextLine())
        if (reader.tokenCount() == 2)
            applySetting(settings, reader.token(0), reader.token(1));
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
