/*
 * Wraps the POSIX calls for folders and files: listing, searching, creating, removing, probing and
 * replacing. Failures come back as false, an empty result or a ReadAccess value rather than as
 * exceptions of its own. findFile walks the tree through listDirectory, and both filter names with
 * wildcardMatch. Only readAccess sends its path through PathResolver; the other functions use the
 * path as given.
 */
#include "sys/os/Directory.h"

#include "sys/os/PathResolver.h"
#include "sys/os/SysLog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys
{
namespace
{

// Deep enough for any data tree; stops a runaway search in a pathological tree.
constexpr int maximumSearchDepth = 64;

bool sameLetter(char a, char b)
{
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

bool isDirectoryEntry(const std::string& directory, const dirent& entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    // Some file systems do not report a type, and only then is lstat needed. A link to a folder
    // counts as no directory either way, so findFile does not descend through links.
    if (entry.d_type != DT_UNKNOWN)
        return false;
    struct stat info;
    const std::string full = directory + "/" + entry.d_name;
    return ::lstat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Flushes a file's (or a folder's) data to the disk.
bool syncPath(const std::string& path, int flags)
{
    // fsync works on a read-only descriptor, and a folder cannot be opened for writing.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // "save.dat" gives ".", "/save.dat" gives "/" and "data/save.dat" gives "data".
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool findFileAtDepth(const std::string& directory, const std::string& pattern, std::string& found,
                     int depth)
{
    const std::vector<DirectoryEntry> entries = listDirectory(directory);
    // Files at this level are tried before any subfolder, and in name order, so the result does
    // not depend on the order the disk returns. Subfolders are then searched depth first; found is
    // left alone when nothing matches.
    for (const DirectoryEntry& entry : entries)
    {
        if (!entry.isDirectory && wildcardMatch(pattern, entry.name))
        {
            found = directory + "/" + entry.name;
            return true;
        }
    }
    if (depth >= maximumSearchDepth)
        return false;
    for (const DirectoryEntry& entry : entries)
    {
        if (entry.isDirectory &&
            findFileAtDepth(directory + "/" + entry.name, pattern, found, depth + 1))
            return true;
    }
    return false;
}

} // namespace

std::string currentDirectory()
{
    std::string buffer(256, '\0');
    for (;;)
    {
        if (::getcwd(buffer.data(), buffer.size()))
        {
            // Cuts the buffer at the terminator getcwd wrote, so the string's length is that of
            // the path.
            buffer.resize(std::strlen(buffer.c_str()));
            return buffer;
        }
        // ERANGE: a longer path than the buffer holds.
        if (errno != ERANGE || buffer.size() >= (1u << 20))
            return std::string();
        // Doubles from 256 bytes; the last attempt is made with 1 MiB.
        buffer.resize(buffer.size() * 2);
    }
}

bool directoryExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

ReadAccess readAccess(const std::string& path, int& error)
{
    error = 0;
    const std::string resolved = PathResolver::instance().resolveForRead(path.c_str());
    struct stat info;
    if (::stat(resolved.c_str(), &info) != 0)
    {
        error = errno;
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either. Other errors, such as a parent without search permission, count as refused.
        return error == ENOENT || error == ENOTDIR ? ReadAccess::missing : ReadAccess::refused;
    }
    if (S_ISDIR(info.st_mode))
        return ReadAccess::folder;
    // stat succeeds on a file without read permission, so only an open shows whether it can be
    // read. O_NONBLOCK keeps a named pipe with no writer from blocking the call.
    const int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        error = errno;
        return ReadAccess::refused;
    }
    ::close(fd);
    return ReadAccess::readable;
}

bool createDirectory(const std::string& path)
{
    // For "/a/b/c" the loop makes "/a" and "/a/b"; starting at 1 skips the root. Its failures are
    // ignored because a parent usually exists, and one that is really missing makes the final
    // mkdir fail.
    if (path.empty())
        return false;
    // Each prefix ending before a '/' is a parent to make first.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0777);
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
    {
        logLine("createDirectory: cannot create \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // EEXIST is also reported when a plain file has the name, so success needs this check.
    return directoryExists(path);
}

bool removeDirectory(const std::string& path)
{
    // rmdir takes only an empty folder; one with contents is left as it is.
    return ::rmdir(path.c_str()) == 0;
}

std::vector<DirectoryEntry> listDirectory(const std::string& path, const std::string& pattern)
{
    std::vector<DirectoryEntry> entries;
    DIR* directory = ::opendir(path.c_str());
    // A folder that cannot be opened looks the same to the caller as an empty one.
    if (!directory)
        return entries;
    while (const dirent* entry = ::readdir(directory))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !wildcardMatch(pattern, name))
            continue;
        entries.push_back({name, isDirectoryEntry(path, *entry)});
    }
    ::closedir(directory);
    // Names compare by byte, so "Zoo" comes before "apple", although matching ignores case.
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

bool findFile(const std::string& directory, const std::string& pattern, std::string& found)
{
    return findFileAtDepth(directory, pattern, found, 0);
}

bool replaceFile(const std::string& from, const std::string& to)
{
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on incomplete contents.
    if (!syncPath(from, O_RDONLY))
    {
        logLine("replaceFile: cannot flush \"%s\": %s", from.c_str(), std::strerror(errno));
        return false;
    }
    // rename swaps the target in one step, so a reader sees the old file or the new one. Both
    // paths must be on the same file system.
    if (::rename(from.c_str(), to.c_str()) != 0)
    {
        logLine("replaceFile: cannot move \"%s\" to \"%s\": %s", from.c_str(), to.c_str(),
                std::strerror(errno));
        return false;
    }
    syncPath(folderOf(to), O_RDONLY | O_DIRECTORY); // the new entry itself
    // A failed folder flush does not change the result, as the move has already taken place.
    return true;
}

bool removeFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool wildcardMatch(const std::string& pattern, const std::string& name)
{
    // Greedy match with one backtrack point: the last '*' seen.
    size_t p = 0;
    size_t n = 0;
    size_t starPattern = std::string::npos;
    size_t starName = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || sameLetter(pattern[p], name[n])))
        {
            ++p;
            ++n;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            // The star first covers nothing; its place and the name position are kept for a retry.
            starPattern = p++;
            starName = n;
        }
        else if (starPattern != std::string::npos)
        {
            // Lets the last star cover one more character and retries. With "*.dat" and "a.b.dat"
            // the star covers "a", fails at "b", and grows until it covers "a.b".
            p = starPattern + 1;
            n = ++starName;
        }
        else
            return false;
    }
    // Stars left over match nothing, so "save*" accepts "save"; any other leftover means the name
    // was too short.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

} // namespace sys
