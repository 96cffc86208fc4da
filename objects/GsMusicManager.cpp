/*
 * Moves music between two tracks, the current one and the one it replaced; the first zone owns
 * both objects and the manager keeps bare pointers. A request leaves the current track alone,
 * fades it to silence, swaps the two, or drops the older one to make room for a new track. The
 * stack holds names only and goes through the same request path. Channel callbacks arrive through
 * the listener, whose guard must be -1 for them to act.
 */
#include "objects/GsMusicManager.h"

#include "base/BcTimer.h"
#include "objects/SoundTrack.h"
#include "world/GsLevel.h"
#include "world/GsZone.h"

namespace
{
GsZone* firstZone()
{
    GsLevel* level = GsLevel::current();
    return level ? level->zoneAt(0) : nullptr;
}

float timerNow()
{
    return static_cast<float>(BcTimer::instance()->seconds());
}
} // namespace

GsMusicManager* GsMusicManager::instance()
{
    static GsMusicManager manager;
    return &manager;
}

void GsMusicManager::removeFromFirstZone(SoundTrack* track)
{
    if (!track)
        return;
    GsZone* zone = firstZone();
    if (!zone)
        return;
    // The zone holds the track's only reference: the track dies here and stops its channel,
    // which must not reach back into the manager while it rearranges its tracks.
    track->setListener(nullptr);
    // Any guard other than -1 makes stopped() and finished() return at once. The old value is put
    // back, not -1, because finished() calls this with its own guard set.
    Listener& listener = instance()->m_listener;
    const int32_t guard = listener.guard;
    listener.guard = 0;
    zone->removeObject(track);
    listener.guard = guard;
}

void GsMusicManager::reset()
{
    m_tracks.clear();
    m_stack.clear();
    // Without a zone there is nothing to take the tracks out of: only forget them.
    SoundTrack* current = m_current;
    SoundTrack* previous = m_previous;
    m_current = nullptr;
    m_previous = nullptr;
    removeFromFirstZone(current);
    removeFromFirstZone(previous);
    m_currentName = BcString();
    m_previousName = BcString();
}

void GsMusicManager::pushTrack(const BcString& name)
{
    // Only a push onto an empty stack saves the name to return to. With track a playing, push b,
    // push c, pop, pop plays b and then a.
    if (m_stack.empty())
        m_gameTrackName = m_currentName;
    m_stack.push_back(name);
    playTrack(name);
}

void GsMusicManager::popTrack()
{
    if (!m_stack.empty())
        m_stack.pop_back();
    playTrack(m_stack.empty() ? m_gameTrackName : m_stack.back());
}

// The result points into m_tracks and is valid only until that vector changes.
const GsMusicManager::Track* GsMusicManager::findTrack(const BcString& name) const
{
    for (const Track& track : m_tracks)
        if (track.name == name)
            return &track;
    return m_tracks.empty() ? nullptr : &m_tracks.front();
}

void GsMusicManager::playTrack(const BcString& requested)
{
    const BcString name = requested.lowerCased();
    // The name alone is not enough: it stays set when stopped() clears m_current or makeTrack()
    // finds no zone, and the same request must then start the track again.
    if (name == m_currentName && m_current)
        return;
    const float now = timerNow();
    if (name == "silent")
    {
        removeFromFirstZone(m_previous);
        m_previous = m_current;
        if (m_previous)
            m_previous->setVolumeRamp(m_previous->appliedVolume() / 127.0f, 0.0f,
                                      kSilenceFadeSeconds, now);
        m_previousName = m_current ? m_currentName : BcString();
        m_currentName = BcString();
        m_current = nullptr;
        return;
    }
    if (name == m_previousName && m_previous)
    {
        std::swap(m_current, m_previous);
        std::swap(m_currentName, m_previousName);
        const Track* entry = findTrack(m_currentName);
        const float volume = entry ? entry->volume : 0.0f;
        const float seconds = entry ? entry->crossFadeSeconds : 0.0f;
        // Both ramps start from the volume applied now, scaled from 127 to 1, so turning back in
        // mid-fade makes no jump: an applied 63.5 starts at 0.5.
        m_current->setVolumeRamp(m_current->appliedVolume() / 127.0f, volume, seconds, now);
        if (m_previous)
            m_previous->setVolumeRamp(m_previous->appliedVolume() / 127.0f, 0.0f, seconds, now);
        return;
    }
    createTrack(name);
}

void GsMusicManager::createTrack(const BcString& name)
{
    const Track* entry = findTrack(name);
    const float seconds = entry ? entry->crossFadeSeconds : 0.0f;
    // The older track goes at once, even in mid-fade, to free its place for the current one.
    SoundTrack* dropped = m_previous;
    m_previous = nullptr;
    removeFromFirstZone(dropped);
    m_previous = m_current;
    if (m_previous)
        m_previous->setVolumeRamp(m_previous->appliedVolume() / 127.0f, 0.0f, seconds,
                                  timerNow());
    m_previousName = m_current ? m_currentName : BcString();
    m_currentName = name;
    m_current = makeTrack(entry);
}

SoundTrack* GsMusicManager::makeTrack(const Track* entry)
{
    if (!firstZone())
        return nullptr;
    auto* track = new SoundTrack(BcString(), 0, entry ? entry->crossFadeSeconds : 0.0f, 1,
                                 kDefaultVolume, entry ? entry->stream : nullptr, 0);
    track->setListener(&m_listener);
    // Equal ends hold the level at 0.5 for the length of the ramp.
    track->setVolumeRamp(kDefaultVolume, kDefaultVolume, 1.0f, timerNow());
    return track;
}

void GsMusicManager::Listener::stopped(int channel)
{
    if (guard != -1)
        return;
    guard = channel;
    playing = 0;
    if (m_owner.m_current)
        m_owner.m_current->setListener(nullptr);
    m_owner.m_current = nullptr;
    guard = -1;
}

void GsMusicManager::Listener::finished(int channel)
{
    if (guard != -1)
        return;
    guard = channel;
    playing = 0;
    // Taken out of the member before its removal. removeFromFirstZone() puts this guard back, so
    // callbacks stay blocked until the new track is made.
    SoundTrack* ended = m_owner.m_current;
    m_owner.m_current = nullptr;
    removeFromFirstZone(ended);
    m_owner.m_current = m_owner.makeTrack(m_owner.m_tracks.empty() ? nullptr
                                                                    : &m_owner.m_tracks.front());
    guard = -1;
}
