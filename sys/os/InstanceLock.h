#pragma once

#include <string>

namespace sys
{

// A lock that only one process of a user can hold at a time: a lock file held with
// flock. The kernel drops the lock when the process ends, however it ends, so a crashed
// copy never leaves the game locked out. The file itself stays; only the lock matters.
class InstanceLock
{
public:
    enum Result
    {
        acquired = 0,
        heldElsewhere = -1,
        failed = -2,
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock called `name` in `directory` (empty: defaultDirectory()). Returns
    // acquired, heldElsewhere when another process holds it, or failed when the lock file
    // cannot be opened. Taking a lock this object already holds returns acquired.
    int acquire(const std::string& name, const std::string& directory = {});
    void release();
    bool held() const { return m_fd >= 0; }
    // The lock file of the last acquire.
    const std::string& path() const { return m_path; }

    // ZEZOV_LOCK_DIR when set (a relative folder is taken from the working folder), else the
    // user's runtime folder (XDG_RUNTIME_DIR), else the temporary folder (TMPDIR, else /tmp);
    // of these two only absolute paths count.
    static std::string defaultDirectory();
    // The lock file's path: "zezov-<name>-<uid>.lock" in the directory, the user id
    // keeping users of a shared temporary folder apart.
    static std::string lockFilePath(const std::string& name, const std::string& directory);

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace sys
