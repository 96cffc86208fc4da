#include "sys/os/InstanceLock.h"

#include "sys/os/Environment.h"
#include "sys/os/SysLog.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sys
{

InstanceLock::~InstanceLock()
{
    release();
}

int InstanceLock::acquire(const std::string& name, const std::string& directory)
{
    if (held())
        return acquired;
    m_path = lockFilePath(name, directory.empty() ? defaultDirectory() : directory);
    // No symbolic links: in a shared temporary folder another user could plant one.
    const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        logLine("InstanceLock: cannot open \"%s\": %s", m_path.c_str(), std::strerror(errno));
        return failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return heldElsewhere;
        logLine("InstanceLock: cannot lock \"%s\": %s", m_path.c_str(), std::strerror(error));
        return failed;
    }
    m_fd = fd;
    return acquired;
}

void InstanceLock::release()
{
    if (!held())
        return;
    ::close(m_fd); // closing the only descriptor drops the lock
    m_fd = -1;
}

std::string InstanceLock::defaultDirectory()
{
    // The game's own variable is the user's word: a relative folder is taken from the working
    // folder. The system's variables count only when absolute.
    const std::string chosen = environmentFolder("ZEZOV_LOCK_DIR");
    if (!chosen.empty())
        return chosen;
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"})
    {
        const char* value = std::getenv(variable);
        if (value && value[0] == '/')
            return value;
    }
    return "/tmp";
}

std::string InstanceLock::lockFilePath(const std::string& name, const std::string& directory)
{
    return directory + "/zezov-" + name + "-" + std::to_string(::getuid()) + ".lock";
}

} // namespace sys
