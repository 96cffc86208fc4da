/*
 * Moves a stream's bytes to or from one file and turns a short transfer, a bad seek or a failed
 * store into the stream's failed state. open() fixes the direction and clears an earlier failure,
 * serialise() and seek() then work on the open file, and close() gives the verdict. Failures pass
 * through reportFailure(), which logs the first one after each open().
 */
#include "base/BcArchive.h"

#include "base/BcFileStream.h"
#include "base/BcLog.h"

BcArchive::~BcArchive()
{
    close();
}

bool BcArchive::open(const BcString& path, bool forWriting)
{
    // This must come first: close() words its message by the old direction and may itself mark the
    // stream failed, which clearFailed() then undoes for the new file.
    close();
    setDirection(!forWriting, forWriting);
    clearFailed();
    m_reported = false;
    m_path = path;
    const bool opened = m_file.open(path, forWriting ? BcFile::modeWriteRead : BcFile::modeRead);
    m_length = opened && !forWriting ? m_file.length() : 0;
    return opened;
}

bool BcArchive::close()
{
    if (!m_file.isOpen())
        return !failed();
    // A count rejected by a reader fails the stream without a transfer: say so here.
    if (failed())
        reportFailure(isReading() ? "the file ends early or holds a count larger than the file"
                                  : "the file was not written completely");
    const bool stored = m_file.close();
    if (!stored && isWriting())
    {
        setFailed();
        reportFailure("the written data could not be stored");
    }
    return !failed();
}

int64_t BcArchive::tell()
{
    BcFileStream* stream = m_file.stream();
    return stream ? stream->tell() : -1;
}

void BcArchive::seek(int64_t offset)
{
    BcFileStream* stream = m_file.stream();
    if (!stream)
        return;
    // The end itself is a valid place for a reader: in a 100-byte file 100 passes and leaves
    // bytesLeft() at 0, while 101 fails. For a writer the stream alone judges the upper end.
    const bool outside = offset < 0 || (isReading() && offset > m_length);
    if (outside || !stream->seek(offset))
    {
        setFailed();
        reportFailure("a seek went outside the file");
    }
}

BcStream& BcArchive::serialise(void* data, uint32_t byteCount)
{
    BcFileStream* stream = m_file.stream();
    if (!stream || failed() || byteCount == 0)
        return *this;
    if (isReading())
    {
        if (stream->read(data, byteCount) != byteCount)
        {
            setFailed();
            reportFailure("the file ends early");
        }
    }
    else if (isWriting())
    {
        if (stream->write(data, byteCount) != byteCount)
        {
            setFailed();
            reportFailure("a write was cut short");
        }
    }
    return *this;
}

int64_t BcArchive::bytesLeft()
{
    BcFileStream* stream = m_file.stream();
    if (!stream || !isReading())
        return -1;
    const int64_t position = stream->tell();
    if (position < 0 || position > m_length)
        return 0;
    return m_length - position;
}

void BcArchive::reportFailure(const char* what)
{
    // The first cause is the useful one: close() calls again for a failure that serialise() has
    // already logged.
    if (m_reported)
        return;
    m_reported = true;
    const char* direction = isReading() ? "reading" : "writing";
    const int64_t offset = tell();
    if (offset >= 0)
        logError("BcArchive: %s \"%s\" failed at offset %lld: %s\n", direction, m_path.c_str(),
                 static_cast<long long>(offset), what);
    else
        logError("BcArchive: %s \"%s\" failed: %s\n", direction, m_path.c_str(), what);
}
