#pragma once

class SndSound;
class SndSampleSet;

// What the sound device reports about a playing sound, channel by channel. The owner of a
// sound passes a listener when it prepares or plays it; the device calls it from its
// per-frame update and from its start and stop operations (main thread only). A listener
// hears at most one of stopped and finished for a start, and nothing for that start after
// it. However soon the device gives the channel to another sound, it hears one of them first
// (unless it is destroyed, or releaseAllSounds silences the effects' channels), so an owner
// waiting for its sound's end is never left waiting.
class SndVoiceListener
{
public:
    SndVoiceListener() = default;
    // Unregisters from the device, so that no channel calls a destroyed listener.
    virtual ~SndVoiceListener();
    SndVoiceListener(const SndVoiceListener&) = delete;
    SndVoiceListener& operator=(const SndVoiceListener&) = delete;

    // The channel has begun playing.
    virtual void started(int channel) = 0;
    // Once per frame while the channel plays.
    virtual void update(int channel) = 0;
    // A stop operation stopped the channel while it played.
    virtual void stopped(int channel) = 0;
    // Never sent by the sound engine.
    virtual void reservedNotification(int channel) { (void)channel; }
    // The sample was loaded and buffered for this channel.
    virtual void prepared(int channel) { (void)channel; }
    // The update found the channel silent (played out, or stopped by its loop limit); the
    // channel has already forgotten this listener.
    virtual void finished(int channel) = 0;
    // Never sent by the sound engine.
    virtual void lastNotification(int channel) { (void)channel; }

    void setSound(SndSound* sound) { m_sound = sound; }
    SndSound* sound() const { return m_sound; }
    // The layer that started the voice (the last one of a sound with several).
    void setSampleSet(SndSampleSet* sampleSet) { m_sampleSet = sampleSet; }
    SndSampleSet* sampleSet() const { return m_sampleSet; }

private:
    SndSound* m_sound = nullptr;
    SndSampleSet* m_sampleSet = nullptr;
};
