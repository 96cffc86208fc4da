#pragma once

#include "base/BcString.h"
#include "sound/SndVoiceListener.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

// Plays (bank, sound) cues one after another through the sound-effect manager, after an
// optional delay or once all of them are prepared: the announcer's and the commentator's
// voice. A cue follows the previous one in the update in which that one is found silent.
// A cue that does not start (bank or sound missing, no channel, no sample) is skipped, and
// one that is stopped moves the queue on, so neither holds back the cues after it. The
// owner calls update() once a frame. Main thread only.
class SndSoundQueue
{
public:
    SndSoundQueue();
    // Unregisters both listeners, so the device never calls them afterwards.
    virtual ~SndSoundQueue();
    SndSoundQueue(const SndSoundQueue&) = delete;
    SndSoundQueue& operator=(const SndSoundQueue&) = delete;

    // Appends a cue; prepares it at once when prepareNow is 1.
    void push(const BcString& bank, const BcString& sound, int prepareNow);
    // prepareAll 1: prepares every queued cue, then plays the first (the delay is not
    // used). prepareAll 0: plays the first after `delaySeconds` of unscaled time, or at once
    // when the delay is not positive.
    void start(int prepareAll, float delaySeconds);
    // Counts the delay down in unscaled time (the real frame time while the game is paused)
    // and plays the next cue when it has run out.
    void update();
    // Plays the head cue unless one is playing; an empty queue turns inactive.
    void playNext();
    // Empties the queue and turns it inactive; a cue already playing plays to its end.
    void clear();
    // Another voice this one gives way to: while `other` plays a cue or is about to, no cue
    // of this queue starts; the one due waits and starts in the first update after `other`
    // falls silent. Null (the default) waits for nothing. `other` must outlive the queue or
    // be unset first.
    void giveWayTo(const SndSoundQueue* other) { m_giveWayTo = other; }
    // Playing a cue, or about to (armed, or waiting for the voice it gives way to).
    int isSpeaking() const { return m_active || m_armed; }

    int32_t cueCount() const { return static_cast<int32_t>(m_cues.size()); }
    const std::pair<BcString, BcString>& cue(int32_t index) const
    {
        return m_cues[static_cast<size_t>(index)];
    }
    int isBusy() const { return m_busy; }
    int isActive() const { return m_active; }
    int isArmed() const { return m_armed; }
    float delay() const { return m_delay; }
    int32_t pendingPreparations() const;

private:
    class PlayingListener;
    class PreparingListener;

    // The playing listener's reports.
    void cueStarted();
    void cueEnded();
    void cueTicked();
    // The preparing listener's reports.
    void cuePrepared();
    void preparationsAbandoned();

    std::deque<std::pair<BcString, BcString>> m_cues;
    int32_t m_busy = 0;
    int32_t m_active = 0;
    int32_t m_armed = 0;
    float m_delay = 0.0f;
    const SndSoundQueue* m_giveWayTo = nullptr;
    // Set while playNext starts a cue: notifications raised by that start (a channel taken
    // over from an earlier cue) must not start another one inside it.
    bool m_starting = false;
    bool m_cueStarted = false;
    // Set while start() prepares the queued cues.
    bool m_preparingAll = false;
    std::unique_ptr<PlayingListener> m_playingListener;
    std::unique_ptr<PreparingListener> m_preparingListener;
};
