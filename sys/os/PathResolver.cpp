#include "sys/os/PathResolver.h"

#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace sys
{
namespace
{

bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Changes whenever an entry of the directory is added, removed or renamed; -1 when the
// directory cannot be examined.
long long changeStamp(const std::string& directory)
{
    struct stat info;
    if (::stat(directory.c_str(), &info) != 0)
        return -1;
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

std::string lowerCased(const std::string& text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size())
    {
        const std::size_t end = path.find('/', start);
        const std::size_t stop = end == std::string::npos ? path.size() : end;
        if (stop > start)
            parts.push_back(path.substr(start, stop - start));
        start = stop + 1;
    }
    return parts;
}

std::string joined(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

} // namespace

PathResolver& PathResolver::instance()
{
    static PathResolver resolver;
    return resolver;
}

std::string PathResolver::normalise(const char* path)
{
    std::string text(path ? path : "");
    if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':')
        text.erase(0, 2);
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        if (c == '\\')
            c = '/';
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out.push_back(c);
    }
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

std::string PathResolver::resolveForRead(const char* path)
{
    return resolve(normalise(path));
}

std::string PathResolver::resolveForWrite(const char* path)
{
    // The same matching: a write lands in the existing folder and replaces the existing
    // file of that name instead of adding a twin that differs only in case.
    return resolve(normalise(path));
}

void PathResolver::clearCache()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listings.clear();
}

std::string PathResolver::resolve(const std::string& normalised)
{
    if (normalised.empty() || exists(normalised))
        return normalised;
    const bool absolute = normalised.front() == '/';
    std::string resolved = absolute ? "/" : "";
    const std::vector<std::string> parts = components(normalised);
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const std::string& part = parts[i];
        const std::string exact = joined(resolved, part);
        if (part == "." || part == ".." || exists(exact))
        {
            resolved = exact;
            continue;
        }
        const std::string match = matchInDirectory(resolved.empty() ? "." : resolved, part);
        if (match.empty())
        {
            // Nothing on disk: the rest keeps the spelling it was given.
            for (std::size_t j = i; j < parts.size(); ++j)
                resolved = joined(resolved, parts[j]);
            return resolved;
        }
        resolved = joined(resolved, match);
    }
    return resolved;
}

std::string PathResolver::matchInDirectory(const std::string& directory, const std::string& name)
{
    const std::string key = lowerCased(name);
    std::lock_guard<std::mutex> lock(m_mutex);
    Listing& listing = m_listings[directory];
    // Most lookups miss (every read first tries the "_PC" name): the listing is read again
    // only when the directory has changed since.
    if (listing.stamp < 0 || listing.stamp != changeStamp(directory))
        listing = readListing(directory);
    auto entry = listing.names.find(key);
    return entry == listing.names.end() ? std::string() : entry->second;
}

PathResolver::Listing PathResolver::readListing(const std::string& directory)
{
    Listing listing;
    listing.stamp = changeStamp(directory);
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return listing;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // Names that differ only in case: the first in byte order wins, whatever order the
        // directory lists them in.
        auto [slot, inserted] = listing.names.emplace(lowerCased(name), name);
        if (!inserted && name < slot->second)
            slot->second = name;
    }
    ::closedir(dir);
    return listing;
}

} // namespace sys
