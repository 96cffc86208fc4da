/*
 * Reads settings from environment variables, treating an empty value like an unset one, and turns
 * a relative folder into an absolute path without checking that the folder exists.
 */
#include "sys/os/Environment.h"

#include "sys/os/SysLog.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sys
{

bool environmentSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && value[0];
}

std::string environmentFolder(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || !value[0])
        return {};
    if (value[0] == '/')
        return value;
    std::error_code error;
    const std::filesystem::path workingFolder = std::filesystem::current_path(error);
    if (error)
    {
        noticeLine("%s=%s is a relative path, but the working folder cannot be read (%s); "
                   "it is ignored.",
                   variable, value, error.message().c_str());
        return {};
    }
    // With the working folder /home/u, "./saves/" becomes /home/u/saves/ and then loses its last
    // slash; the size test keeps a bare "/" whole.
    std::string folder = (workingFolder / value).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace sys
