/*
 * Holds particles to one limit, applied both to those alive and to those spawned in a frame.
 * Callers ask hasRoom or room first, then report births with add and deaths with remove.
 */
#include "models/GsParticleCensus.h"

#include "base/BcLog.h"

bool GsParticleCensus::hasRoom(uint32_t count, uint64_t frame, const char* emitter)
{
    if (frame != m_frame)
    {
        m_frame = frame;
        m_spawned = 0;
    }
    // Particles listed without asking (a test's own) may have passed the limit already.
    const uint32_t liveRoom = m_live < m_limit ? m_limit - m_live : 0;
    // Guarded like the live count, as an unsigned difference would wrap.
    const uint32_t spawnRoom = m_spawned < m_limit ? m_limit - m_spawned : 0;
    // All or nothing: with 95 of 100 alive, a request for 10 is refused whole.
    if (count <= liveRoom && count <= spawnRoom)
        return true;
    refuse(emitter);
    return false;
}

void GsParticleCensus::refuse(const char* emitter)
{
    if (m_refusals++ == 0)
        logError("Particles: emitter \"%s\" would pass the venue's %u live particles or spawns a "
                 "frame; these and later ones past them are left out\n",
                 emitter, m_limit);
}

uint32_t GsParticleCensus::room(uint64_t frame) const
{
    // Being const, this counts a new frame as 0 spawned without resetting the stored count.
    const uint32_t spawned = frame == m_frame ? m_spawned : 0;
    const uint32_t liveRoom = m_live < m_limit ? m_limit - m_live : 0;
    const uint32_t spawnRoom = spawned < m_limit ? m_limit - spawned : 0;
    return liveRoom < spawnRoom ? liveRoom : spawnRoom;
}

void GsParticleCensus::add(uint64_t frame)
{
    if (frame != m_frame)
    {
        m_frame = frame;
        m_spawned = 0;
    }
    ++m_live;
    ++m_spawned;
}

void GsParticleCensus::remove()
{
    if (m_live > 0)
        --m_live;
}
