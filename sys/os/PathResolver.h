#pragma once

#include <map>
#include <mutex>
#include <string>

namespace sys
{

// Turns the names the data uses into paths on this file system.
//
// Data was authored on a case-insensitive file system: names arrive with backslashes,
// sometimes a drive letter, and in any case. A name is normalised ("\" becomes "/", a
// leading drive letter such as "X:" is dropped); when the result does not exist as written,
// each component is matched against its directory without regard to case. Directory
// listings are cached per directory and read again when a name is missing from them, so
// files created later are still found.
//
// Thread-safe: streamed sound opens its files on its own threads.
class PathResolver
{
public:
    // The process-wide resolver every file open goes through.
    static PathResolver& instance();

    PathResolver() = default;
    PathResolver(const PathResolver&) = delete;
    PathResolver& operator=(const PathResolver&) = delete;

    // "\" to "/", a leading drive letter dropped, repeated separators collapsed. Pure text.
    static std::string normalise(const char* path);

    // The existing file or directory that `path` names, matched without regard to case
    // where needed; the normalised path when nothing matches (so opening it fails).
    std::string resolveForRead(const char* path);

    // For creating or replacing a file: components that exist (in any case) are matched,
    // so a file is replaced rather than doubled in another case; the components that do
    // not exist yet keep the case they were given.
    std::string resolveForWrite(const char* path);

    // Forgets every cached directory listing.
    void clearCache();

private:
    // Lower-cased name to the name on disk, and the directory's change stamp when read.
    struct Listing
    {
        std::map<std::string, std::string> names;
        long long stamp = -1;
    };

    std::string resolve(const std::string& normalised);
    // The entry of `directory` equal to `name` ignoring case, or empty when none.
    std::string matchInDirectory(const std::string& directory, const std::string& name);
    static Listing readListing(const std::string& directory);

    std::mutex m_mutex;
    std::map<std::string, Listing> m_listings;
};

} // namespace sys
