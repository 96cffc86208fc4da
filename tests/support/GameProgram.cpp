/*
 * Runs a built program as a child process, collects what it prints, and checks such output and
 * captured frames. The constructor forks with a pipe as the child's standard output and error;
 * waitFor, endsWithin and wait drain that pipe into m_output, so output() holds what those calls
 * have read so far. wait also reaps the child and marks it waited; without that mark the
 * destructor kills and reaps it. Folder and environment are set between fork and exec, which
 * leaves the test process's own untouched.
 */
#include "tests/support/GameProgram.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

std::string gameProgramPath()
{
    return std::string(ZEZOV_BUILD_DIR) + "/platform/zezov";
}

std::string contentProgramPath()
{
    return std::string(ZEZOV_BUILD_DIR) + "/tools/content/zezov_content";
}

GameProgram::GameProgram(const std::string& folder, const std::string& lockFolder,
                         const std::vector<std::string>& extraEnvironment)
    : GameProgram(gameProgramPath(), {}, folder, lockFolder, extraEnvironment)
{
}

GameProgram::GameProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder, const std::string& lockFolder,
                         const std::vector<std::string>& extraEnvironment)
{
    // execv takes a null-terminated array of char pointers with the program itself first. The
    // pointers borrow from the parameters, which stay alive until the exec.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    // Without a pipe both m_pid and m_out stay -1, so started() is false.
    if (::pipe(fds) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0)
    {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        // _exit skips the exit handlers and stream buffers copied from the test process. The codes
        // tell the failures apart in wait(): 126 for the folder, 127 for the exec.
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::setenv("ZEZOV_VIDEO", "headless", 1);
        ::setenv("ZEZOV_PAD", "none", 1);
        ::setenv("ZEZOV_AUDIO", "null", 1);
        ::setenv("ZEZOV_LOCK_DIR", lockFolder.c_str(), 1);
        ::unsetenv("ZEZOV_WINDOW_SCRIPT_FILE");
        // Applied after the defaults so that an entry wins over them: "ZEZOV_PAD" removes the
        // variable, "ZEZOV_PAD=x" replaces "none".
        for (const std::string& entry : extraEnvironment)
        {
            if (entry.find('=') == std::string::npos)
                ::unsetenv(entry.c_str());
            else
                ::putenv(const_cast<char*>(entry.c_str()));
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent's write end has to be closed by now, or the read end would not report the end of
    // output when the child goes.
    m_out = fds[0];
}

GameProgram::~GameProgram()
{
    if (m_pid > 0 && !m_waited)
    {
        ::kill(m_pid, SIGKILL);
        wait();
    }
    if (m_out >= 0)
        ::close(m_out);
}

bool GameProgram::waitFor(const std::string& text, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Searches everything collected, so text that an earlier call already read is found without
    // waiting.
    while (m_output.find(text) == std::string::npos)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readSome(static_cast<int>(left.count())))
            return m_output.find(text) != std::string::npos;
    }
    return true;
}

bool GameProgram::endsWithin(int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry = {m_out, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        // An interrupted poll is tried again with the time that is left to the same deadline.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[4096];
        const ssize_t count = ::read(m_out, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        // A read of zero bytes is the end of the pipe: the write ends are closed.
        if (count <= 0)
            return true;
        m_output.append(buffer, static_cast<size_t>(count));
    }
}

int GameProgram::wait()
{
    // Drained before waitpid, because a child blocked on a full pipe could not exit.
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

void GameProgram::signal(int number)
{
    ::kill(m_pid, number);
}

bool GameProgram::readSome(int timeoutMs)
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

std::vector<std::string> linesWith(const std::string& text, const std::string& marker)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(marker) != std::string::npos)
            lines.push_back(line);
    return lines;
}

::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines)
    {
        const size_t found = text.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure()
                   << "\"" << line << "\" missing or out of order in:\n"
                   << text;
        // The next search starts behind this match, so a line listed twice must occur twice.
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

bool CapturedFrame::read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // 54 bytes are the BMP file header (14) and its info header (40); the pixel rows follow them.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const auto word = [&](size_t at)
    {
        uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    width = word(18);
    height = word(22);
    // BMP rows are padded to four bytes: a width of 5 gives 15 bytes, rounded up to 16.
    const size_t rowBytes = (width * 3 + 3) & ~3u;
    if (bytes.size() < 54 + rowBytes * height)
        return false;
    pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            // Turns the rows over: with a height of 2, row 0 is read from stored row 1. The stored
            // bytes run blue, green, red.
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + 54 +
                            (height - 1 - y) * rowBytes + x * 3;
            pixels[y * width + x] = uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
        }
    return true;
}

int CapturedFrame::count(uint32_t colour, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const
{
    int found = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            found += at(x, y) == colour ? 1 : 0;
    return found;
}
