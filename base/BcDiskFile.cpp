/*
 * Wraps one C stream behind the file interface, with names turned into real paths by the path
 * resolver. open picks the mode and candidate names, and openResolved does the opening and stores
 * the handle. A null m_handle is the closed state, which the other operations check for and answer
 * with a failure value, except close, which succeeds.
 */
#include "base/BcDiskFile.h"

#include "base/BcFile.h"
#include "base/BcString.h"
#include "sys/os/PathResolver.h"

#include <sys/stat.h>

namespace
{

// The C library mode of a BcFile mode; null for a mode that opens nothing.
const char* modeText(int mode)
{
    switch (mode)
    {
    case BcFile::modeRead:
        return "rb";
    case BcFile::modeWrite:
        return "wb";
    case BcFile::modeUpdate:
        return "r+b";
    case BcFile::modeAppend:
        return "ab";
    case BcFile::modeWriteRead:
        return "wb+";
    default:
        return nullptr;
    }
}

// The name with "_PC" before its extension, drive dropped. The split goes through this
// thread's last-split-path strings, so files opened on sound threads do not disturb it.
BcString platformVariant(const char* name)
{
    // For example "data/wall.txt" becomes "data/wall_PC.txt". The split must come first, since the
    // lastPath calls return its pieces.
    BcString(name).splitToLastPath();
    BcString variant(lastPathDirectory());
    variant.append(lastPathName());
    variant.appendCString("_PC");
    variant.append(lastPathExtension());
    return variant;
}

} // namespace

BcDiskFile::~BcDiskFile()
{
    close();
}

bool BcDiskFile::open(const char* name, int mode)
{
    const char* text = modeText(mode);
    // An object that already holds a file refuses a second open; it has to be closed first.
    if (!text || !name || m_handle)
        return false;
    // Plain reading prefers the platform variant and falls back to the given name if that fails to
    // open. Other modes use the name as given.
    if (mode == BcFile::modeRead && openResolved(platformVariant(name).c_str(), text, false))
        return true;
    // Update counts as reading here because "r+b" needs an existing file, while the remaining
    // modes can create one.
    const bool forWriting = mode != BcFile::modeRead && mode != BcFile::modeUpdate;
    return openResolved(name, text, forWriting);
}

bool BcDiskFile::openResolved(const char* name, const char* modeText, bool forWriting)
{
    sys::PathResolver& resolver = sys::PathResolver::instance();
    const std::string path =
        forWriting ? resolver.resolveForWrite(name) : resolver.resolveForRead(name);
    std::FILE* handle = std::fopen(path.c_str(), modeText);
    if (!handle)
        return false;
    struct stat info;
    // fopen can succeed on a directory when reading, so anything but a regular file is turned away
    // here.
    if (::fstat(fileno(handle), &info) != 0 || !S_ISREG(info.st_mode))
    {
        std::fclose(handle);
        return false;
    }
    m_handle = handle;
    return true;
}

bool BcDiskFile::close()
{
    if (!m_handle)
        return true;
    std::FILE* handle = m_handle;
    // Cleared before closing, because the stream is gone after fclose even when that reports
    // failure.
    m_handle = nullptr;
    // The error flag has to be read while the stream exists. It is sticky, so an earlier failed
    // write makes close return false even if the final flush works.
    const bool flushed = std::ferror(handle) == 0;
    return std::fclose(handle) == 0 && flushed;
}

bool BcDiskFile::seek(int64_t offset)
{
    return m_handle && offset >= 0 && ::fseeko(m_handle, static_cast<off_t>(offset), SEEK_SET) == 0;
}

int64_t BcDiskFile::tell()
{
    return m_handle ? static_cast<int64_t>(::ftello(m_handle)) : -1;
}

bool BcDiskFile::isEof()
{
    // The flag is set by a read that runs into the end, not by reaching it: after reading exactly
    // 4 bytes of a 4-byte file this is still false, and the next read makes it true.
    return !m_handle || std::feof(m_handle) != 0;
}

uint32_t BcDiskFile::read(void* buffer, uint32_t count)
{
    if (!m_handle || count == 0)
        return 0;
    // With an item size of 1 the result is in bytes; a short count means the end or an error.
    return static_cast<uint32_t>(std::fread(buffer, 1, count, m_handle));
}

uint32_t BcDiskFile::write(const void* data, uint32_t count)
{
    if (!m_handle || count == 0)
        return 0;
    return static_cast<uint32_t>(std::fwrite(data, 1, count, m_handle));
}

int BcDiskFile::getChar()
{
    return m_handle ? std::fgetc(m_handle) : EOF;
}

bool BcDiskFile::putChar(int byte)
{
    return m_handle && std::fputc(byte, m_handle) != EOF;
}

int64_t BcDiskFile::length()
{
    if (!m_handle)
        return -1;
    // Seeking to the end flushes what is buffered, so a file being written measures whole.
    const off_t here = ::ftello(m_handle);
    // The position is put back afterwards, so a 100-byte file read up to 40 reports 100 and
    // continues at 40. A successful seek also clears the end-of-file flag, so isEof is false after
    // this until another read hits the end.
    if (here < 0 || ::fseeko(m_handle, 0, SEEK_END) != 0)
        return -1;
    const off_t end = ::ftello(m_handle);
    ::fseeko(m_handle, here, SEEK_SET);
    return static_cast<int64_t>(end);
}

// Looks at the resolved plain name, without trying the "_PC" variant. 0 stands for failure, and
// the time is cut to 32 bits.
uint32_t BcDiskFile::modificationTime(const char* name)
{
    if (!name)
        return 0;
    const std::string path = sys::PathResolver::instance().resolveForRead(name);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    return static_cast<uint32_t>(info.st_mtime);
}
