#pragma once

#include "base/BcObject.h"

#include <cstdint>

class BcString;

// The one serialisation interface: serialise() moves bytes in the stream's direction, so
// one routine per record type both saves and loads it. Values are raw little-endian.
//
// A short transfer, or a count read from the data that is larger than what is left, puts
// the stream into a sticky failed state; readers check failed() and give up with a clear
// error, writers check it before they report success.
class BcStream : public BcObject
{
    BC_DECLARE_CLASS(BcStream, BcObject)

public:
    BcStream() = default;
    ~BcStream() override = default;

    // Current byte offset; -1 when the stream has no position.
    virtual int64_t tell() { return -1; }
    // Moves to an absolute byte offset.
    virtual void seek(int64_t) {}
    // Reads into or writes from `data`, by direction. The base moves nothing.
    virtual BcStream& serialise(void*, uint32_t) { return *this; }
    // Bytes a reading stream can still deliver; -1 when it cannot tell.
    virtual int64_t bytesLeft() { return -1; }

    bool isReading() const { return m_reading != 0; }
    bool isWriting() const { return m_writing != 0; }

    bool failed() const { return m_failed; }
    void setFailed() { m_failed = true; }

    // For a reader about to read `count` items of at least `itemBytes` bytes each: true
    // when they can fit in what is left; otherwise the stream fails and this is false.
    bool checkCount(uint64_t count, uint64_t itemBytes);

protected:
    void setDirection(bool reading, bool writing);
    // For streams that can be opened again on new data.
    void clearFailed() { m_failed = false; }

    int32_t m_reading = 0;
    int32_t m_writing = 0;
    bool m_failed = false;
};

// One 4-byte value in the stream's direction.
void writeToStream(BcStream& stream, int32_t value);
void writeToStream(BcStream& stream, uint32_t value);
void writeToStream(BcStream& stream, float value);
void readFromStream(BcStream& stream, int32_t* value);
void readFromStream(BcStream& stream, uint32_t* value);
void readFromStream(BcStream& stream, float* value);
void writeStringToStream(BcStream& stream, const BcString& value);
void readStringFromStream(BcStream& stream, BcString* value);
