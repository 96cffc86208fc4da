#include "sys/os/UserFolders.h"

#include "sys/os/Environment.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace sys
{
namespace
{

std::string absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

// The password database entry of the process's user, copied out (getpwuid_r needs a
// caller buffer; 16 KB is ample for any entry).
bool passwordEntry(std::string& name, std::string& home)
{
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    name = found->pw_name ? found->pw_name : "";
    home = found->pw_dir ? found->pw_dir : "";
    return true;
}

// The first 64 KB of a file (a user-dirs.dirs file is a few hundred bytes).
std::string readSmallFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text(65536, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

std::string userDirsPath(const std::string& home)
{
    const std::string configHome = absoluteVariable("XDG_CONFIG_HOME");
    if (!configHome.empty())
        return configHome + "/user-dirs.dirs";
    return home + "/.config/user-dirs.dirs";
}

} // namespace

std::string userName()
{
    std::string name;
    std::string home;
    if (passwordEntry(name, home) && !name.empty())
        return name;
    for (const char* variable : {"USER", "LOGNAME"})
    {
        const char* value = std::getenv(variable);
        if (value && value[0])
            return value;
    }
    return {};
}

std::string homeDirectory()
{
    const std::string home = absoluteVariable("HOME");
    if (!home.empty())
        return home;
    std::string name;
    std::string entryHome;
    if (passwordEntry(name, entryHome) && !entryHome.empty() && entryHome[0] == '/')
        return entryHome;
    return {};
}

std::string documentsFromUserDirs(const std::string& text, const std::string& home)
{
    static const std::string key = "XDG_DOCUMENTS_DIR=";
    std::istringstream lines(text);
    std::string line;
    std::string value;
    while (std::getline(lines, line))
    {
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, key.size(), key) == 0)
            value = line.substr(start + key.size()); // a later line overrides
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // A folder set to the home folder itself means "not wanted".
    if (value == "$HOME" || value == "$HOME/")
        return {};
    if (value.rfind("$HOME/", 0) == 0)
        value = home.empty() ? std::string() : home + value.substr(5);
    return !value.empty() && value[0] == '/' ? value : std::string();
}

std::string documentsDirectory()
{
    // The game's own variable is the user's word: a relative folder is taken from the working
    // folder. The desktop's variable is absolute by its rules; anything else there is ignored.
    std::string value = environmentFolder("ZEZOV_DOCUMENTS_DIR");
    if (value.empty())
        value = absoluteVariable("XDG_DOCUMENTS_DIR");
    if (!value.empty())
        return value;
    const std::string home = homeDirectory();
    if (home.empty())
        return {};
    const std::string fromUserDirs = documentsFromUserDirs(readSmallFile(userDirsPath(home)), home);
    return fromUserDirs.empty() ? home + "/Documents" : fromUserDirs;
}

std::string myGamesDirectory()
{
    const std::string documents = documentsDirectory();
    return documents.empty() ? std::string() : documents + "/My Games";
}

} // namespace sys
