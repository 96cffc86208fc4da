/*
 * Wraps one stream from a replaceable, process-wide factory and adds whole-file, word, delimited
 * and formatted access to it. open() makes the stream and takes ownership, reads and writes go
 * through it, and close() or the destructor deletes it. Without an open stream, reads and writes
 * report failure through their return values.
 */
#include "base/BcFile.h"

#include "base/BcDiskFile.h"
#include "base/BcLog.h"
#include "base/BcString.h"

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace
{

BcFileStream* makeDiskFile()
{
    return new BcDiskFile();
}

// Files are opened on sound threads too.
std::atomic<BcFileFactory> g_factory{makeDiskFile};

bool isSpace(int c)
{
    return c >= 0 && std::isspace(c) != 0;
}

} // namespace

BcFileFactory fileFactory()
{
    return g_factory.load();
}

void setFileFactory(BcFileFactory factory)
{
    g_factory.store(factory ? factory : makeDiskFile);
}

bool fileExists(const BcString& path)
{
    BcFile file;
    return file.open(path, BcFile::modeRead);
}

BcFile::BcFile(const BcString& path, int mode)
{
    // A failed open shows only in isOpen() being false afterwards.
    open(path, mode);
}

BcFile::~BcFile()
{
    // The result is lost here, so a writer that must know whether its data was stored calls
    // close() itself first.
    close();
}

bool BcFile::open(const BcString& path, int mode)
{
    close();
    BcFileStream* stream = fileFactory()();
    if (!stream)
        return false;
    if (!stream->open(path.c_str(), mode))
    {
        delete stream;
        return false;
    }
    // Set only once the open has succeeded, which lets isOpen() test the pointer alone.
    m_stream = stream;
    return true;
}

bool BcFile::close()
{
    if (!m_stream)
        return true;
    BcFileStream* stream = m_stream;
    // Cleared first, so a second close() finds nothing to do and returns true even when this one
    // returns false.
    m_stream = nullptr;
    const bool stored = stream->close();
    delete stream;
    return stored;
}

int64_t BcFile::length() const
{
    return m_stream ? m_stream->length() : -1;
}

uint8_t* BcFile::readAll(uint8_t* buffer)
{
    const int64_t size = length();
    if (size <= 0)
        return nullptr;
    // Keeps the size well inside 32 bits, so the cast below cannot cut it.
    if (size > 0x7fffffff)
    {
        logError("BcFile: a file of %lld bytes is too large to read whole\n",
                 static_cast<long long>(size));
        return nullptr;
    }
    const uint32_t count = static_cast<uint32_t>(size);
    uint8_t* data = buffer ? buffer : new uint8_t[count];
    // Starts at offset 0 even when earlier reads have moved the position.
    m_stream->seek(0);
    const uint32_t got = m_stream->read(data, count);
    if (got != count)
    {
        logError("BcFile: read %u of the %u bytes of a file\n", got, count);
        // Only an array made here is freed; a caller's buffer stays the caller's and may be partly
        // filled.
        if (!buffer)
            delete[] data;
        return nullptr;
    }
    return data;
}

int BcFile::readWord(char* buffer, uint32_t capacity)
{
    if (!m_stream || !buffer || capacity == 0)
        return -1;
    int c = m_stream->getChar();
    while (isSpace(c) && !m_stream->isEof())
        c = m_stream->getChar();
    uint32_t stored = 0;
    while (c != EOF && !isSpace(c) && !m_stream->isEof())
    {
        // One byte is held back for the terminator. With capacity 4, "abcdef" stores "abc", the
        // other letters are consumed, and the result is 2.
        if (stored + 1 < capacity)
            buffer[stored++] = static_cast<char>(c);
        c = m_stream->getChar();
        // A zero byte after the first character ends the word just as white space does.
        if (c == 0)
            break;
    }
    buffer[stored] = 0;
    // A one-letter word gives 0, so only a negative result means that nothing was stored.
    return static_cast<int>(stored) - 1;
}

int BcFile::readUntil(char* buffer, uint32_t maxCount, int terminator)
{
    if (!buffer)
        return -1;
    uint32_t stored = 0;
    // Stopping at maxCount leaves the rest unread for the next call, whereas readWord() skips what
    // does not fit.
    while (m_stream && stored < maxCount)
    {
        const int c = m_stream->getChar();
        if (c == EOF || c == terminator)
            break;
        buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = 0;
    return static_cast<int>(stored) - 1;
}

uint32_t BcFile::write(const void* data, uint32_t count)
{
    return m_stream ? m_stream->write(data, count) : 0;
}

bool BcFile::printf(const char* format, ...)
{
    if (!m_stream)
        return false;
    char local[1024];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass over the arguments needs a copy taken
    // beforehand.
    va_copy(again, args);
    const int needed = std::vsnprintf(local, sizeof local, format, args);
    va_end(args);
    if (needed < 0)
    {
        va_end(again);
        return false;
    }
    const uint32_t count = static_cast<uint32_t>(needed);
    // The count excludes the terminator: 1023 characters still fit the local buffer, while 1024
    // need the second pass.
    if (count < sizeof local)
    {
        va_end(again);
        return write(local, count) == count;
    }
    // Longer reports are written whole rather than cut at the local buffer.
    std::vector<char> text(static_cast<std::size_t>(count) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    return write(text.data(), count) == count;
}
