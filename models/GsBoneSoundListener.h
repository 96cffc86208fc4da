#pragma once

#include "base/BcVector3.h"
#include "sound/SndVoiceListener.h"

#include <cstdint>
#include <vector>

class GsBonedMeshInstance;

// Keeps a "tracksound" voice at its bone while it plays, and deletes itself when the voice
// stops. Its instance detaches it when deleted first; the sound then plays out where it is.
class GsBoneSoundListener : public SndVoiceListener
{
public:
    GsBoneSoundListener(GsBonedMeshInstance* instance, int32_t bone);

    void started(int channel) override;
    void update(int channel) override;
    void stopped(int) override { end(); }
    void finished(int) override { end(); }

    void detach() { m_instance = nullptr; }
    // Whether a channel still plays for this listener.
    bool playing() const;
    const BcVector3& position() const { return m_position; }

private:
    void end();

    GsBonedMeshInstance* m_instance;
    int32_t m_bone;
    BcVector3 m_position{0.0f, 0.0f, 0.0f};
    std::vector<int> m_channels;
};
