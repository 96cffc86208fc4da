#pragma once

#include "sound/SndVoiceListener.h"

#include <cstdint>

class Brush;

// Follows one sound a Brush played: stops it when asked and notes when it ends, whether
// stopped or played out.
class BrushSoundListener : public SndVoiceListener
{
public:
    explicit BrushSoundListener(Brush* brush) : m_brush(brush) {}
    // Stops the channel it still plays on, so no sound outlives the brush that started it.
    ~BrushSoundListener() override;

    void started(int channel) override;
    // Stops the channel when the stop request is set.
    void update(int channel) override;
    void stopped(int channel) override;
    void finished(int channel) override;

    // Stops every channel the sound still plays on.
    void stop();

    Brush* brush() const { return m_brush; }
    int32_t stopRequest = 0;
    int32_t isFinished() const { return m_finished; }
    // The channel it last played on, -1 before it starts or after it ended.
    int channel() const { return m_channel; }

private:
    Brush* m_brush;
    int32_t m_finished = 0;
    int m_channel = -1;
};
