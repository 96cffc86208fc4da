/*
 * Guards counts read from a stream and moves single values through serialise(), whose direction is
 * set by the stream and not by the function called. Strings go through BcString, which handles
 * their length itself.
 */
#include "base/BcStream.h"

#include "base/BcString.h"

#include <cstring>

bool BcStream::checkCount(uint64_t count, uint64_t itemBytes)
{
    if (m_failed)
        return false;
    const int64_t left = bytesLeft();
    // Streams that cannot tell still refuse what no file of the game comes near.
    const uint64_t limit = left >= 0 ? static_cast<uint64_t>(left) : (uint64_t{1} << 30);
    // A size of 0 would divide by zero below.
    if (itemBytes == 0)
        itemBytes = 1;
    // Dividing the limit avoids the overflow that count * itemBytes could have. With 10 bytes left
    // and 4-byte items the limit is 2, so a count of 3 fails.
    if (count > limit / itemBytes)
    {
        m_failed = true;
        return false;
    }
    return true;
}

void BcStream::setDirection(bool reading, bool writing)
{
    m_reading = reading ? 1 : 0;
    m_writing = writing ? 1 : 0;
}

// Values are little-endian on disk; the engine runs on little-endian machines only.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "archives are little-endian");

void writeToStream(BcStream& stream, int32_t value)
{
    // `value` is this function's own copy, so serialise() can take a non-const pointer to it.
    stream.serialise(&value, 4);
}

void writeToStream(BcStream& stream, uint32_t value)
{
    stream.serialise(&value, 4);
}

void writeToStream(BcStream& stream, float value)
{
    stream.serialise(&value, 4);
}

void readFromStream(BcStream& stream, int32_t* value)
{
    stream.serialise(value, 4);
}

void readFromStream(BcStream& stream, uint32_t* value)
{
    stream.serialise(value, 4);
}

void readFromStream(BcStream& stream, float* value)
{
    stream.serialise(value, 4);
}

void writeStringToStream(BcStream& stream, const BcString& value)
{
    value.write(stream);
}

void readStringFromStream(BcStream& stream, BcString* value)
{
    value->read(stream);
}
