#pragma once

#include "base/BcString.h"
#include "sound/SndVoiceListener.h"

#include <cstdint>
#include <vector>

class SndStream;
class SoundTrack;

// Plays named music tracks for a level as "SoundTrack" objects in its first zone, cross-fading
// from the current track to the next; scripts may push tracks and pop back to the game's own.
// Made on first use, reset at every level unload.
class GsMusicManager
{
public:
    struct Track
    {
        BcString name;
        BcString fileName;
        SndStream* stream = nullptr;
        float volume = 0.0f;
        float crossFadeSeconds = 0.0f;
    };

    static constexpr float kDefaultVolume = 0.5f;
    // Seconds a track fades out over when "silent" is asked for.
    static constexpr float kSilenceFadeSeconds = 2.0f;

    static GsMusicManager* instance();

    // Forgets the tracks and the stack and takes both track objects out of the first zone.
    void reset();
    void pushTrack(const BcString& name);
    void popTrack();
    void playTrack(const BcString& name);

    std::vector<Track>& tracks() { return m_tracks; }
    const std::vector<BcString>& playStack() const { return m_stack; }
    const BcString& currentName() const { return m_currentName; }
    const BcString& previousName() const { return m_previousName; }
    const BcString& gameTrackName() const { return m_gameTrackName; }
    SoundTrack* currentTrack() const { return m_current; }
    SoundTrack* previousTrack() const { return m_previous; }
    bool listenerPlaying() const { return m_listener.playing != 0; }
    SndVoiceListener& listener() { return m_listener; }

private:
    class Listener : public SndVoiceListener
    {
    public:
        explicit Listener(GsMusicManager& owner) : m_owner(owner) {}
        void started(int) override { playing = 1; }
        void update(int) override { playing = 1; }
        void stopped(int channel) override;
        void finished(int channel) override;

        int32_t playing = 0;
        int32_t guard = -1;

    private:
        GsMusicManager& m_owner;
    };

    GsMusicManager() = default;
    // The entry of that name, else the first, else none.
    const Track* findTrack(const BcString& name) const;
    // Takes the object out of the first zone (nothing without one).
    static void removeFromFirstZone(SoundTrack* track);
    // Fades the current track out over `seconds` and starts a new one of that name.
    void createTrack(const BcString& name);
    SoundTrack* makeTrack(const Track* entry);

    std::vector<Track> m_tracks;
    std::vector<BcString> m_stack;
    BcString m_currentName;
    BcString m_previousName;
    BcString m_gameTrackName;
    SoundTrack* m_current = nullptr;
    SoundTrack* m_previous = nullptr;
    Listener m_listener{*this};
};
