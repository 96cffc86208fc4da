/*
 * Turns a WAV file's bytes into a static sound buffer and later frees it. The header is parsed,
 * the sound data is copied once into a device buffer, and the finished record goes into the
 * device's table under a new id. A sample reaches its buffer only through that id, so one sample
 * can have several buffers at once: the newest, and earlier ones that may still be playing. Each
 * creation for a sample also sweeps out its earlier buffers that have stopped.
 */
#include "sound/SndDevice.h"

#include "base/BcLog.h"
#include "sound/SndBufferRecord.h"
#include "sound/SndSample.h"
#include "sound/SndWaveHeader.h"
#include "sys/audio/AudioBuffer.h"
#include "sys/audio/AudioDevice.h"

#include <algorithm>
#include <cstring>

namespace
{

sys::WaveFormat pcmFormatOf(const SndWaveHeader& header)
{
    sys::WaveFormat format;
    format.formatTag = sys::kAudioFormatPcm;
    format.channels = header.channels;
    format.samplesPerSecond = header.samplesPerSecond;
    format.averageBytesPerSecond = header.averageBytesPerSecond;
    format.blockAlign = header.blockAlign;
    format.bitsPerSample = header.bitsPerSample;
    return format;
}

} // namespace

// On failure the sample keeps the buffer id it had.
bool SndDevice::createBuffer(SndSample* sample)
{
    if (!m_open || !sample || !sample->isLoaded())
        return false;
    const uint32_t id = createStaticBuffer(sample->fileBytes(), sample->fileSize(),
                                           sample->fileName().c_str());
    if (id == 0)
        return false;
    sample->setBufferId(id);
    // Buffers of earlier plays that have ended are not needed any more.
    destroyStoppedBuffers(sample);
    return true;
}

uint32_t SndDevice::createStaticBuffer(const uint8_t* bytes, uint64_t size, const char* name)
{
    if (!m_open || !bytes)
        return 0;
    SndWaveHeader header;
    header.setBytes(bytes, size);
    if (!parseWaveHeader(header, name))
        return 0;
    // The data chunk may claim more than the file holds: only the bytes present play.
    const uint64_t present = size - header.dataOffset;
    const uint64_t dataBytes = std::min<uint64_t>(header.dataSize, present);
    // Less than one whole sample frame counts as no sound.
    if (dataBytes < header.blockAlign || dataBytes > sys::kAudioMaxBufferBytes)
    {
        logError("Sound: \"%s\" holds no sound data that can be played\n", name);
        return 0;
    }
    sys::BufferDescription description;
    description.size = 36;
    description.flags = sys::kAudioBufferGetCurrentPosition2 | sys::kAudioBufferCtrlVolume |
                        sys::kAudioBufferLocSoftware;
    description.bufferBytes = static_cast<uint32_t>(dataBytes);
    description.format = pcmFormatOf(header);

    auto* record = new SndBufferRecord();
    record->bufferBytes = description.bufferBytes;
    // For example, 88200 bytes at 44100 bytes per second give 2000 ms. The product is taken in 64
    // bits, since 32 would overflow above about 4.29 million bytes.
    record->lengthMs = static_cast<uint32_t>(
        std::min<uint64_t>(dataBytes * 1000 / header.averageBytesPerSecond, 0xFFFFFFFFu));
    const int created = m_device->createSoundBuffer(description, &record->buffer);
    if (created != sys::kAudioOk)
    {
        logMessage("Create sound buffer failed %d.\r\n", created);
        delete record;
        return 0;
    }
    void* part = nullptr;
    uint32_t partBytes = 0;
    const int locked = record->buffer->lock(0, description.bufferBytes, &part, &partBytes,
                                            nullptr, nullptr, 0);
    if (locked != sys::kAudioOk)
    {
        logMessage("Create sound lock failed %d.\r\n", locked);
        delete record;
        return 0;
    }
    std::memcpy(part, bytes + header.dataOffset, partBytes);
    if (record->buffer->unlock(part, partBytes, nullptr, 0) != sys::kAudioOk)
    {
        logMessage("Create sound unlock failed.\r\n");
        delete record;
        return 0;
    }
    // Counted and registered only once filled, so the failure paths above just delete the record.
    ++m_staticBufferCount;
    return registerRecord(record);
}

void SndDevice::destroyBuffer(SndSample* sample)
{
    if (!sample)
        return;
    SndBufferRecord* record = findRecord(sample->bufferId());
    if (!record)
        return;
    --m_staticBufferCount;
    // Taken out of the table before the delete, so no lookup can return a freed record.
    m_buffers.remove(sample->bufferId());
    delete record;
}

void SndDevice::destroyStoppedBuffers(SndSample* sample)
{
    std::vector<uint32_t>& earlier = sample->earlierBufferIds();
    // Frees as it tests, which works because remove_if calls it exactly once per id. Ids no longer
    // in the table are dropped too; a playing buffer's id stays listed for a later sweep.
    auto gone = [&](uint32_t id)
    {
        SndBufferRecord* record = findRecord(id);
        if (!record)
            return true;
        if (record->isPlaying())
            return false;
        --m_staticBufferCount;
        m_buffers.remove(id);
        delete record;
        return true;
    };
    earlier.erase(std::remove_if(earlier.begin(), earlier.end(), gone), earlier.end());
}
