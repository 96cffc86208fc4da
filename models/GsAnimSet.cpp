/*
 * Loads a set all or nothing, reading the named files one after another in list order.
 */
#include "models/GsAnimSet.h"

#include "base/BcLog.h"

bool GsAnimSet::load(uint32_t count, const BcString* names)
{
    // Cleared before the checks, so a refused empty list also leaves no old anims behind.
    m_anims.clear();
    if (count == 0 || !names)
        return false;
    m_anims.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        auto anim = std::make_unique<GsAnim>();
        if (!anim->read(names[i]) && !anim->read(names[i]))
        {
            logError("GsAnimSet: \"%s\" could not be read\n", names[i].c_str());
            m_anims.clear();
            return false;
        }
        m_anims.push_back(std::move(anim));
    }
    return true;
}
