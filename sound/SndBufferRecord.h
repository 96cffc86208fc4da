#pragma once

#include "base/BcFile.h"
#include "sys/os/Event.h"
#include "sys/os/Thread.h"

#include <atomic>
#include <cstdint>
#include <memory>


namespace sys
{
class AudioBuffer;
}

// One buffer the device made: a static sample's or a stream's. Owned by the device's
// buffer table. A stream's record also holds its open file, its five events and its
// thread; between the stream's creation and its destruction the file and the end-of-data
// book-keeping belong to that thread alone (to the main thread when the device's update
// refills the streams, and no thread is started).
class SndBufferRecord
{
public:
    SndBufferRecord() = default;
    // Ends a stream's thread first (quit event, then wait), then closes its file and
    // releases the buffer, so that the thread never sees a freed record.
    ~SndBufferRecord();
    SndBufferRecord(const SndBufferRecord&) = delete;
    SndBufferRecord& operator=(const SndBufferRecord&) = delete;

    bool isPlaying() const;
    bool isStream() const { return file != nullptr; }

    sys::AudioBuffer* buffer = nullptr;
    uint32_t bufferBytes = 0;
    uint32_t lengthMs = 0; // static buffers; 0 for streams
    // 1 when played looping; for a stream, whether the reader goes back to the start of
    // the data at its end. Written by the main thread, read by the stream's thread.
    std::atomic<int32_t> looping{0};

    // Streams.
    std::unique_ptr<BcFile> file;
    sys::Event notifications[4];
    sys::Event quit;
    sys::Thread thread;
    uint8_t silence = 0;
    uint32_t quarter = 0;
    uint32_t dataOffset = 0;
    uint64_t dataEnd = 0; // file offset just past the sample data
    // The quarter holding the last byte of a one-shot stream's data once the reader met
    // its end (-1 before): the buffer stops when that quarter has played.
    int32_t endQuarter = -1;
    // Set when a one-shot stream has played out; it cannot be played again.
    std::atomic<bool> ended{false};
    // Quarters refilled by the thread so far.
    std::atomic<uint32_t> refills{0};
    // The thread's own: the quarter it refills next.
    int32_t nextQuarter = 0;
    // Refilled by the device's update: set once the stream has ended and needs no more.
    bool servedOut = false;
};
