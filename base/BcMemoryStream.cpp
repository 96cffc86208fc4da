/*
 * Copies bytes between the caller and m_bytes at m_position, with the direction set by the
 * constructor choosing the branch in serialise.
 */
#include "base/BcMemoryStream.h"

#include <cstring>

BcMemoryStream::BcMemoryStream()
{
    setDirection(false, true);
}

BcMemoryStream::BcMemoryStream(const void* data, std::size_t size)
    : m_bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size)
{
    setDirection(true, false);
}

void BcMemoryStream::seek(int64_t offset)
{
    // The end itself is a valid position. A refused seek leaves m_position alone, so it never
    // passes the size and the subtractions below cannot wrap.
    if (offset < 0 || static_cast<uint64_t>(offset) > m_bytes.size())
    {
        setFailed();
        return;
    }
    m_position = static_cast<std::size_t>(offset);
}

BcStream& BcMemoryStream::serialise(void* data, uint32_t byteCount)
{
    if (isReading())
    {
        const std::size_t available = m_bytes.size() - m_position;
        // A short read delivers what is left and then fails: 4 bytes asked at position 8 of 10
        // copies 2.
        const std::size_t count = byteCount < available ? byteCount : available;
        if (count)
            std::memcpy(data, m_bytes.data() + m_position, count);
        m_position += count;
        if (count < byteCount)
            setFailed();
    }
    else if (isWriting())
    {
        const std::size_t end = m_position + byteCount;
        // Grows only past the end; writing after a seek back overwrites in place.
        if (end > m_bytes.size())
            m_bytes.resize(end);
        if (byteCount)
            std::memcpy(m_bytes.data() + m_position, data, byteCount);
        m_position = end;
    }
    return *this;
}

int64_t BcMemoryStream::bytesLeft()
{
    return isReading() ? static_cast<int64_t>(m_bytes.size() - m_position) : -1;
}
