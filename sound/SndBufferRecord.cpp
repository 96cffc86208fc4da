/*
 * Tears down a sound buffer and polls whether it plays.
 */
#include "sound/SndBufferRecord.h"

#include "base/BcFile.h"
#include "sys/audio/AudioBuffer.h"

SndBufferRecord::~SndBufferRecord()
{
    if (thread.started())
    {
        quit.set();
        thread.join();
    }
    file.reset();
    if (buffer)
        buffer->release();
}

bool SndBufferRecord::isPlaying() const
{
    // A missing buffer or a failed status query counts as not playing.
    uint32_t status = 0;
    return buffer && buffer->getStatus(&status) == sys::kAudioOk &&
           (status & sys::kAudioStatusPlaying) != 0;
}
