#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The real game program (the build's platform/zezov), started headless in a folder of its
// own with its output collected: no pad, silent audio, the single-instance lock in
// `lockFolder`; `extraEnvironment` entries are "NAME=value". Killed when dropped unwaited.
// Header only: the test programs know the build folder (ZEZOV_BUILD_DIR).
class ChildProgram
{
public:
    // The program's path in the build.
    static std::string path() { return std::string(ZEZOV_BUILD_DIR) + "/platform/zezov"; }

    ChildProgram(const std::string& folder, const std::string& lockFolder,
                 const std::vector<std::string>& extraEnvironment)
    {
        const std::string program = path();
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::dup2(fds[1], STDOUT_FILENO);
            ::dup2(fds[1], STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            if (::chdir(folder.c_str()) != 0)
                ::_exit(126);
            ::setenv("ZEZOV_VIDEO", "headless", 1);
            ::setenv("ZEZOV_PAD", "none", 1);
            ::setenv("ZEZOV_AUDIO", "null", 1);
            ::setenv("ZEZOV_LOCK_DIR", lockFolder.c_str(), 1);
            ::unsetenv("ZEZOV_WINDOW_SCRIPT_FILE");
            for (const std::string& entry : extraEnvironment)
                ::putenv(const_cast<char*>(entry.c_str()));
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        m_out = fds[0];
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    ~ChildProgram()
    {
        if (m_pid > 0 && !m_waited)
        {
            ::kill(m_pid, SIGKILL);
            wait();
        }
        if (m_out >= 0)
            ::close(m_out);
    }

    bool started() const { return m_pid > 0 && m_out >= 0; }

    // Reads output until `text` appears or `seconds` pass; true when it appeared.
    bool waitFor(const std::string& text, int seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_output.find(text) == std::string::npos)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(static_cast<int>(left.count())))
                return m_output.find(text) != std::string::npos;
        }
        return true;
    }

    // Reads the rest of the output and returns the exit code (-1 when killed by a signal).
    int wait()
    {
        while (readSome(-1))
        {
        }
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR)
        {
        }
        m_waited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void signal(int number) { ::kill(m_pid, number); }
    const std::string& output() const { return m_output; }

private:
    bool readSome(int timeoutMs)
    {
        pollfd entry = {m_out, POLLIN, 0};
        if (::poll(&entry, 1, timeoutMs) <= 0)
            return false;
        char buffer[4096];
        const ssize_t count = ::read(m_out, buffer, sizeof buffer);
        if (count <= 0)
            return false;
        m_output.append(buffer, static_cast<size_t>(count));
        return true;
    }

    pid_t m_pid = -1;
    int m_out = -1;
    bool m_waited = false;
    std::string m_output;
};
