/*
 * Maps the memory-card calls onto files in the "My Games" folder. The size, load and save calls
 * first go through preparePath, which checks the name, tries to create the folder and leaves the
 * resolved path in m_path for the rest of the call. A load gathers its bytes in a vector and a
 * save goes through a temporary file, so a partial transfer does not reach the caller's buffer or
 * the real save. The other card calls give fixed answers or manage m_cardFile, which the transfers
 * do not use.
 */
#include "platform/OsMemorycardPs2.h"

#include "base/BcFile.h"
#include "base/BcLog.h"
#include "sys/os/Directory.h"
#include "sys/os/PathResolver.h"
#include "sys/os/UserFolders.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace
{

// A regular file's length, or -1.
int64_t regularFileLength(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<int64_t>(info.st_size);
}

// Reads exactly `count` bytes from the start of the file at `path` (no other name is tried).
bool readExactly(const std::string& path, std::vector<uint8_t>& bytes, uint32_t count)
{
    // On POSIX systems fopen can succeed on a directory, so anything but a regular file is turned
    // away first.
    if (regularFileLength(path) < 0)
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.resize(count);
    const size_t got = count > 0 ? std::fread(bytes.data(), 1, count, file) : 0;
    std::fclose(file);
    // With a count of 100, a 150-byte file succeeds with its first 100 bytes, while a 60-byte file
    // gives 60 and fails. A count of 0 succeeds for any regular file that opens.
    return got == count;
}

} // namespace

bool OsMemorycardPs2::isSaveName(const char* fileName)
{
    if (!fileName || !*fileName)
        return false;
    // A separator would let the name reach outside "My Games"; "." and ".." name folders.
    if (std::strpbrk(fileName, "/\\") != nullptr)
        return false;
    return std::strcmp(fileName, ".") != 0 && std::strcmp(fileName, "..") != 0;
}

OsMemorycardPs2::OsMemorycardPs2() = default;

OsMemorycardPs2::~OsMemorycardPs2()
{
    delete m_cardFile;
}

std::string OsMemorycardPs2::savePath(const char* fileName)
{
    const std::string folder = sys::myGamesDirectory();
    if (folder.empty() || !isSaveName(fileName))
        return {};
    // The suffix is added whatever the name holds: "slot1" becomes "slot1.save", and "a.save"
    // becomes "a.save.save".
    return folder + "/" + fileName + ".save";
}

bool OsMemorycardPs2::preparePath(const char* fileName)
{
    // The name is tested here although savePath tests it too: an empty path further down can then
    // only mean an unknown folder, and each cause gets its own log line. Both failures clear
    // m_path, so path() does not go on showing an earlier file.
    if (!isSaveName(fileName))
    {
        m_path.clear();
        logError("OsMemorycardPs2: refused the save name \"%s\": it must be a plain file name\n",
                 fileName ? fileName : "");
        return false;
    }
    const std::string folder = sys::myGamesDirectory();
    const std::string path = savePath(fileName);
    if (path.empty())
    {
        m_path.clear();
        logError("OsMemorycardPs2: no documents folder is known; saves are unavailable\n");
        return false;
    }
    // A folder that cannot be created is logged but does not stop the call; the file access that
    // follows decides the result.
    if (!sys::createDirectory(folder))
        logError("OsMemorycardPs2: cannot create the folder %s\n", folder.c_str());
    // Matches an existing save in any letter case, so that it is replaced, not doubled.
    m_path.assign(sys::PathResolver::instance().resolveForWrite(path.c_str()).c_str());
    return true;
}

int32_t OsMemorycardPs2::memCardInit(const char* /*first*/, const char* /*second*/)
{
    // An existing object is kept, so a repeated call does not leak one.
    if (!m_cardFile)
        m_cardFile = new BcFile();
    return 1;
}

int32_t OsMemorycardPs2::memCardEnd()
{
    if (m_cardFile)
    {
        m_cardFile->close();
        delete m_cardFile;
        // Null again, so that the destructor or a second memCardEnd does not delete the object
        // twice and a later memCardInit makes a new one.
        m_cardFile = nullptr;
    }
    return 1;
}

int32_t OsMemorycardPs2::memCardCheckPort(int32_t /*port*/, int32_t /*slot*/)
{
    return 1;
}

int32_t OsMemorycardPs2::memCardGetInfo(int32_t /*port*/, int32_t /*slot*/, OsMemorycardInfo* info)
{
    if (info)
    {
        info->type = kCardType;
        info->freeSpace = kFreeSpace;
        info->formatted = 1;
    }
    return 0;
}

int32_t OsMemorycardPs2::memCardCheckDir(int32_t /*port*/, int32_t /*slot*/,
                                         const char* /*directory*/, int32_t /*extra*/)
{
    return 1;
}

int32_t OsMemorycardPs2::memCardGetFileSize(int32_t /*port*/, int32_t /*slot*/,
                                            const char* fileName, int32_t /*unused*/, int32_t* size,
                                            int32_t /*unused2*/)
{
    int64_t length = -1;
    const bool named = isSaveName(fileName);
    if (preparePath(fileName))
        length = regularFileLength(m_path.c_str());
    // The length is narrowed to 32 bits only when it fits: a file of 3,000,000,000 bytes reports
    // 0, as does an empty one or an unknown documents folder.
    if (size)
        *size = length > 0 && length <= INT32_MAX ? static_cast<int32_t>(length) : 0;
    // A missing file still answers 1 with size 0; a refused name answers 0.
    return named ? 1 : 0;
}

bool OsMemorycardPs2::writeAll(const std::string& path, const void* data, uint32_t count)
{
    BcFile file;
    if (!file.open(path.c_str(), BcFile::modeWrite))
        return false;
    const uint32_t written = count > 0 ? file.write(data, count) : 0;
    // The result of close counts as well, because a write error may show up only then. A count of
    // 0 writes nothing and stores an empty file.
    const bool stored = file.close();
    return written == count && stored;
}

int32_t OsMemorycardPs2::memCardSaveFile(int32_t /*port*/, int32_t /*slot*/, int32_t /*unused*/,
                                         const char* fileName, const void* data, int32_t count)
{
    outputDebugString("OsMemorycardPs2::memCardSaveFile\n");
    // The count and pointer are tested before preparePath, so a call refused for them leaves
    // m_path as it was. Null data is accepted with a count of 0, and a count that passes keeps its
    // value in the unsigned casts below.
    if (count < 0 || (count > 0 && !data) || !preparePath(fileName))
        return 0;
    const std::string path = m_path.c_str();
    // For a path ending in "a.save" the name asked for is "a.save.tmp", next to the save itself.
    const std::string temporary =
        sys::PathResolver::instance().resolveForWrite((path + ".tmp").c_str());
    // The order matters: the old save is replaced only after writeAll has reported every byte
    // stored. A failure of either step falls through to removing the temporary file.
    if (writeAll(temporary, data, static_cast<uint32_t>(count)) &&
        sys::replaceFile(temporary, path))
        return 1;
    sys::removeFile(temporary);
    logError("OsMemorycardPs2: could not save %s; the previous save is kept\n", path.c_str());
    return 0;
}

int32_t OsMemorycardPs2::memCardLoadFile(int32_t /*port*/, int32_t /*slot*/, int32_t /*unused*/,
                                         const char* fileName, void* buffer, int32_t count)
{
    outputDebugString("OsMemorycardPs2::memCardLoadFile\n");
    if (count < 0 || (count > 0 && !buffer) || !preparePath(fileName))
        return 0;
    std::vector<uint8_t> bytes;
    if (!readExactly(m_path.c_str(), bytes, static_cast<uint32_t>(count)))
    {
        // Separates a save that does not exist, which is an ordinary answer and gets no log line
        // here, from one that exists but could not supply the bytes.
        if (regularFileLength(m_path.c_str()) >= 0)
            logError("OsMemorycardPs2: %s holds fewer than the %d bytes asked for\n",
                     m_path.c_str(), count);
        return 0;
    }
    // With a count of 0 the buffer may be null, which memcpy does not allow even for a length of
    // zero.
    if (count > 0)
        std::memcpy(buffer, bytes.data(), bytes.size());
    return 1;
}

int32_t OsMemorycardPs2::memCardSync(int32_t /*command*/)
{
    return 1;
}

int32_t OsMemorycardPs2::memCardFormat(int32_t /*port*/, int32_t /*slot*/)
{
    return 1;
}

void OsMemorycardPs2::memCardBuildIconSys(void* /*buffer*/, const char* /*title*/,
                                          const char* /*first*/, const char* /*second*/,
                                          const char* /*third*/)
{
}

uint32_t OsMemorycardPs2::memCardChecksum(int32_t /*port*/, int32_t /*slot*/, const void* /*data*/,
                                          int32_t /*length*/)
{
    return kChecksum;
}
