#pragma once

#include "base/BcPooledString.h"
#include "base/BcVector3.h"
#include "sound/SndVoiceListener.h"

#include <cstdint>
#include <vector>

class GsBonedMeshInstance;

// A "loopsound" voice of an instance: follows its bone and plays until its remaining
// seconds run out (each repeat of the event sets them anew), then stops its voice. It
// leaves the instance's list and deletes itself when its voice ends, however that happens.
class GsLoopSoundListener : public SndVoiceListener
{
public:
    GsLoopSoundListener(GsBonedMeshInstance* instance, const BcPooledString& id, float seconds,
                        int32_t bone);

    void started(int channel) override;
    void update(int channel) override;
    void stopped(int) override { end(); }
    void finished(int) override { end(); }

    const BcPooledString& id() const { return m_id; }
    float remaining() const { return m_remaining; }
    void setRemaining(float seconds) { m_remaining = seconds; }
    bool hasStarted() const { return !m_channels.empty(); }
    const BcVector3& position() const { return m_position; }

    // Stops every voice it still plays and deletes itself, without calling the instance.
    void stopAndDelete();

private:
    void end();

    GsBonedMeshInstance* m_instance;
    BcPooledString m_id;
    float m_remaining;
    int32_t m_bone;
    BcVector3 m_position{0.0f, 0.0f, 0.0f};
    std::vector<int> m_channels;
};
