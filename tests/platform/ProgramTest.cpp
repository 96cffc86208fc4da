#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

const std::string kProgram = std::string(ZEZOV_BUILD_DIR) + "/platform/zezov";

// The real game program, started headless in a folder of its own with its output collected.
class Program
{
public:
    Program(const std::string& folder, const std::string& lockFolder,
            const std::vector<std::string>& extraEnvironment)
    {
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
            ::execl(kProgram.c_str(), kProgram.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        m_out = fds[0];
    }
    ~Program()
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

// True when the lines appear in `text` in this order.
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
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

class ProgramTest : public ::testing::Test
{
protected:
    TempDirectory folder;
    TempDirectory lockFolder;
};

const std::vector<std::string> kSequence = {
    "[Kestrel Engine]",
    "Initialising OsCore...",
    "   .AppWindow OK",
    "RcRenderer: 640 x 480",
    "   .Renderer OK",
    "DirectSoundCreate ok.",
    "OsCore: the main loop ended after",
    "RcRenderer: shut down",
    "OsCore: shut down",
};

TEST_F(ProgramTest, RunsHeadlessUntilTheScriptClosesTheWindow)
{
    folder.write("Game.ini", "Width 640\nHeight 480\n");
    std::string outputs[2];
    for (std::string& output : outputs)
    {
        Program program(folder.path(), lockFolder.path(),
                        {"ZEZOV_WINDOW_SCRIPT=6 close", "ZEZOV_VIRTUAL_CLOCK=1"});
        ASSERT_TRUE(program.started());
        EXPECT_EQ(program.wait(), 0) << program.output();
        EXPECT_TRUE(inOrder(program.output(), kSequence));
        output = program.output();
    }
    // The close at frame 6 ends the loop in the same frame every time.
    EXPECT_TRUE(inOrder(outputs[0], {"the main loop ended after 7 frames"}));
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST_F(ProgramTest, ASecondCopyIsRefusedAndTheFirstQuitsOnSigtermWhileInactive)
{
    // The first copy loses the activation at frame 3 and then sleeps in its message pump.
    Program first(folder.path(), lockFolder.path(), {"ZEZOV_WINDOW_SCRIPT=3 deactivate"});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.waitFor("Initialising OsCore...", 60)) << first.output();

    Program second(folder.path(), lockFolder.path(), {"ZEZOV_WINDOW_SCRIPT=1 close"});
    ASSERT_TRUE(second.started());
    EXPECT_EQ(second.wait(), 1);
    EXPECT_NE(second.output().find("already running"), std::string::npos) << second.output();
    EXPECT_EQ(second.output().find("Kestrel"), std::string::npos);

    ::usleep(200 * 1000);
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 0) << first.output();
    EXPECT_TRUE(inOrder(first.output(), kSequence));
    EXPECT_TRUE(inOrder(first.output(), {"quit signal received"}));

    // With the first copy gone the lock is free again.
    Program third(folder.path(), lockFolder.path(), {"ZEZOV_WINDOW_SCRIPT=2 close"});
    EXPECT_EQ(third.wait(), 0) << third.output();
}

#ifdef ZEZOV_HAVE_SDL
TEST_F(ProgramTest, RunsInAnSdlWindowOnTheDummyDriverUntilSigint)
{
    Program program(folder.path(), lockFolder.path(), {"ZEZOV_VIDEO=sdl", "SDL_VIDEODRIVER=dummy"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitFor("   .Renderer OK", 60)) << program.output();
    ::usleep(200 * 1000);
    program.signal(SIGINT);
    EXPECT_EQ(program.wait(), 0) << program.output();
    EXPECT_TRUE(inOrder(program.output(), kSequence));
    EXPECT_EQ(program.output().find("running headless"), std::string::npos);
}
#endif

} // namespace
