/*
 * Gives a test its own folder and working directory and undoes both on destruction. The
 * destructors pass an error code to the filesystem calls, so a failed cleanup is ignored rather
 * than thrown.
 */
#include "tests/support/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

TempDirectory::TempDirectory()
{
    std::string pattern = (fs::temp_directory_path() / "zezov-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary directory");
    m_path = pattern;
}

TempDirectory::~TempDirectory()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

std::string TempDirectory::write(const std::string& relative, const std::string& bytes) const
{
    const fs::path full = fs::path(m_path) / relative;
    fs::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full.string();
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& path)
    : m_previous(fs::current_path().string())
{
    // Throws when the folder cannot be entered.
    fs::current_path(path);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    std::error_code ignored;
    fs::current_path(m_previous, ignored);
}
