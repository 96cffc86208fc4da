#pragma once

#include <string>

// A fresh directory under the system's temporary folder, removed with its contents when
// the object goes.
class TempDirectory
{
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return m_path; }
    // Writes `bytes` to `relative` below the directory, creating folders on the way;
    // returns the full path.
    std::string write(const std::string& relative, const std::string& bytes) const;

private:
    std::string m_path;
};

// Makes a directory the working directory for its lifetime.
class ScopedWorkingDirectory
{
public:
    explicit ScopedWorkingDirectory(const std::string& path);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::string m_previous;
};
