#include "sound/SndDevice.h"

#include "base/BcFile.h"
#include "base/BcFileStream.h"
#include "base/BcLog.h"
#include "sound/SndBufferRecord.h"
#include "sound/SndStream.h"
#include "sound/SndVoiceListener.h"
#include "sound/SndWaveHeader.h"
#include "sys/audio/AudioBuffer.h"
#include "sys/audio/AudioDevice.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr int kQuarters = 4;

// Fills a played quarter of a stream that has run out of data.
void silenceQuarter(SndBufferRecord* record, uint32_t offset)
{
    void* part = nullptr;
    uint32_t bytes = 0;
    if (record->buffer->lock(offset, record->quarter, &part, &bytes, nullptr, nullptr, 0) !=
        sys::kAudioOk)
        return;
    std::memset(part, record->silence, bytes);
    record->buffer->unlock(part, bytes, nullptr, 0);
}

} // namespace

bool SndDevice::createStream(const BcString& name, SndStream* stream)
{
    if (!m_open || !stream || !stream->isLoaded())
        return false;
    SndWaveHeader header;
    header.setBytes(stream->header().data(), stream->header().size());
    if (!parseWaveHeader(header, name.c_str()))
        return false;

    auto file = std::make_unique<BcFile>();
    if (!file->open(name, BcFile::modeRead))
        return false;
    const int64_t length = file->length();
    // Only the data chunk plays, only as much of it as the file holds, and only whole sample
    // frames of it, as in a static buffer: a loop that went back to the start from the middle
    // of a frame would play every sample after it a byte out of place.
    const uint64_t present =
        length > static_cast<int64_t>(header.dataOffset)
            ? std::min<uint64_t>(header.dataSize, uint64_t(length) - header.dataOffset)
            : 0;
    const uint64_t dataEnd = header.dataOffset + present / header.blockAlign * header.blockAlign;
    // Two seconds in four quarters, each a whole number of sample frames.
    const uint32_t quarter =
        header.averageBytesPerSecond * 2 / kQuarters / header.blockAlign * header.blockAlign;
    if (dataEnd == header.dataOffset || quarter == 0)
    {
        logError("Sound: \"%s\" holds no sound data that can be played\n", name.c_str());
        return false;
    }

    sys::BufferDescription description;
    description.size = 36;
    description.flags = sys::kAudioBufferGetCurrentPosition2 |
                        sys::kAudioBufferCtrlPositionNotify | sys::kAudioBufferCtrlVolume |
                        sys::kAudioBufferLocSoftware;
    description.bufferBytes = quarter * kQuarters;
    description.format.channels = header.channels;
    description.format.samplesPerSecond = header.samplesPerSecond;
    description.format.averageBytesPerSecond = header.averageBytesPerSecond;
    description.format.blockAlign = header.blockAlign;
    description.format.bitsPerSample = header.bitsPerSample;

    auto record = std::make_unique<SndBufferRecord>();
    record->silence = header.bitsPerSample == 8 ? 0x80 : 0;
    record->bufferBytes = description.bufferBytes;
    record->quarter = quarter;
    record->dataOffset = header.dataOffset;
    record->dataEnd = dataEnd;
    record->looping = 1;
    if (m_device->createSoundBuffer(description, &record->buffer) != sys::kAudioOk)
        return false;
    sys::PositionNotify positions[kQuarters];
    for (int k = 0; k < kQuarters; ++k)
        positions[k] = {quarter * uint32_t(k + 1) - (k == kQuarters - 1 ? 1 : 0),
                        &record->notifications[k]};
    if (record->buffer->setNotificationPositions(kQuarters, positions) != sys::kAudioOk)
        return false;
    if (!file->stream()->seek(header.dataOffset))
        return false;
    record->file = std::move(file);
    refillStreamQuarter(record.get(), 0, record->bufferBytes);

    SndBufferRecord* running = record.get();
    if (m_streamsServedByUpdate)
        m_updateServedStreams.push_back(running);
    else if (!running->thread.start([running] { runStream(running); }))
        return false;
    ++m_streamCount;
    stream->setBufferId(registerRecord(record.release()));
    return true;
}

void SndDevice::destroyStream(SndStream* stream)
{
    if (!stream)
        return;
    SndBufferRecord* record = findRecord(stream->bufferId());
    if (!record)
        return;
    --m_streamCount;
    m_buffers.remove(stream->bufferId());
    std::erase(m_updateServedStreams, record);
    delete record; // ends the thread before the file and the buffer go
}

void SndDevice::setStreamLooping(SndStream* stream, int looping)
{
    if (SndBufferRecord* record = stream ? findRecord(stream->bufferId()) : nullptr)
        record->looping = looping ? 1 : 0;
}

void SndDevice::playStream(int channel, SndStream* stream, SndVoiceListener* listener)
{
    if (!stream || !stream->isLoaded() || !validChannel(channel))
        return;
    SndChannel& ch = m_channels[static_cast<size_t>(channel)];
    ch.bufferId = stream->bufferId();
    applyChannelVolume(channel);
    SndBufferRecord* record = findRecord(ch.bufferId);
    // A one-shot stream that played out has no reader left: it stays silent.
    if (record && !record->ended)
    {
        record->looping = 1;
        record->buffer->play(0, 0, sys::kAudioPlayLooping);
    }
    ch.playing = 1;
    ch.startTime = nowMs();
    ch.owner = nullptr;
    ch.listener = listener;
    ch.stream = stream;
    ch.sample = nullptr;
    if (listener)
        listener->started(channel);
}

void SndDevice::runStream(SndBufferRecord* record)
{
    sys::Event* events[kQuarters + 1] = {&record->notifications[0], &record->notifications[1],
                                         &record->notifications[2], &record->notifications[3],
                                         &record->quit};
    for (;;)
    {
        const int k = sys::Event::waitForAny(events);
        if (k == kQuarters)
            return;
        if (k < 0 || k > kQuarters)
            continue;
        if (!serveNotification(record, k))
            return;
    }
}

void SndDevice::serveStreams()
{
    for (SndBufferRecord* record : m_updateServedStreams)
    {
        if (record->servedOut)
            continue;
        sys::Event* events[kQuarters] = {&record->notifications[0], &record->notifications[1],
                                         &record->notifications[2], &record->notifications[3]};
        for (;;)
        {
            const int k = sys::Event::waitForAny(events, 0);
            if (k < 0 || k >= kQuarters)
                break;
            if (!serveNotification(record, k))
            {
                record->servedOut = true;
                break;
            }
        }
    }
}

bool SndDevice::serveNotification(SndBufferRecord* record, int k)
{
    // The quarters play in turn, but when the mixer passed several before they were served,
    // their notifications are taken lowest first (the first quarter after the last one, say):
    // every quarter played up to this one is refilled, in the order they played, so that the
    // data goes on in order. The notification of each quarter refilled ahead of its turn is
    // cleared at once: left pending, it would stand in for the quarter's next pass, which
    // then went unrefilled.
    for (;;)
    {
        const int32_t quarter = record->nextQuarter;
        record->nextQuarter = (quarter + 1) % kQuarters;
        if (quarter != k)
            record->notifications[quarter].reset();
        if (!serveQuarter(record, quarter))
            return false;
        if (quarter == k)
            return true;
    }
}

bool SndDevice::serveQuarter(SndBufferRecord* record, int32_t quarter)
{
    const uint32_t offset = record->quarter * uint32_t(quarter);
    if (record->endQuarter >= 0)
    {
        // The data has ended: the buffer stops once the quarter holding its last byte has
        // played, and what plays meanwhile after the end is silence.
        if (quarter == record->endQuarter)
        {
            record->buffer->stop();
            record->ended = true;
            return false;
        }
        silenceQuarter(record, offset);
    }
    else
        refillStreamQuarter(record, offset, record->quarter);
    ++record->refills;
    return true;
}

bool SndDevice::refillStreamQuarter(SndBufferRecord* record, uint32_t offset, uint32_t length)
{
    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t bytes1 = 0, bytes2 = 0;
    if (record->buffer->lock(offset, length, &part1, &bytes1, &part2, &bytes2, 0) !=
        sys::kAudioOk)
        return true; // the quarter plays its old contents again
    uint32_t dataBytes = 0;
    const bool goesOn = readStream(record, static_cast<uint8_t*>(part1), bytes1, &dataBytes);
    record->buffer->unlock(part1, bytes1, part2, bytes2);
    if (!goesOn)
    {
        const uint32_t end = offset + dataBytes;
        record->endQuarter =
            static_cast<int32_t>((end + record->bufferBytes - 1) % record->bufferBytes /
                                 record->quarter);
    }
    return goesOn;
}

bool SndDevice::readStream(SndBufferRecord* record, uint8_t* destination, uint32_t length,
                           uint32_t* dataBytes)
{
    BcFileStream* file = record->file->stream();
    uint32_t done = 0;
    bool rewound = false;
    while (done < length)
    {
        const int64_t at = file->tell();
        const uint64_t left =
            at >= 0 && uint64_t(at) < record->dataEnd ? record->dataEnd - uint64_t(at) : 0;
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(length - done, left));
        const uint32_t got = want > 0 ? file->read(destination + done, want) : 0;
        done += got;
        if (got > 0)
            rewound = false;
        if (done == length)
            break;
        // The end of the data (or a read error): a looping stream starts over until the
        // region is full; a file that yields nothing even from the start ends the stream.
        if (!record->looping || rewound || !file->seek(record->dataOffset))
        {
            std::memset(destination + done, record->silence, length - done);
            if (dataBytes)
                *dataBytes = done;
            return false;
        }
        rewound = true;
    }
    if (dataBytes)
        *dataBytes = done;
    return true;
}

void SndDevice::countStreamLoad(double seconds)
{
    m_streamLoadSeconds += seconds;
    ++m_streamsLoaded;
}
