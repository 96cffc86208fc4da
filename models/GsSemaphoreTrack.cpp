#include "models/GsSemaphoreTrack.h"

void GsSemaphoreTrack::fire(uint32_t& mask, float from, float to) const
{
    // Nodes are in file order, normally ascending: the walk stops at the first one past the
    // window. A time that is not a number is neither inside nor past it.
    for (float time : m_times)
    {
        if (time > to)
            return;
        if (time >= from)
        {
            mask |= bit();
            return;
        }
    }
}
