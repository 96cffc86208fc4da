// The game's start on the sample data set, on the real clock with the headless window and one
// core: from starting the program to the language menu's panel starting to show (the goal: under
// 0.5 s, the median of five starts), and on to the first frame in which it takes input (its
// opening animation runs for a fixed time after it shows).
#include "tools/content/ContentGenerator.h"
#include "tools/content/ContentOutput.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// The lines the language menu logs when its panel starts opening (it is drawn from that frame
// on) and once it has opened and takes input.
constexpr const char kStartsShowing[] = "GsFlashMenu \"language_select\": input state 0";
constexpr const char kTakesInput[] = "GsFlashMenu \"language_select\": input state 1";
constexpr int kTimeoutMs = 20000;

// The game program of the build folder this benchmark was built in.
std::string gameProgram()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return (self.parent_path().parent_path() / "platform" / "zezov").string();
}

// Starts the game in `folder` on the CPU `cpu` alone; returns the seconds until it logged
// `line`, or a negative number when it did not within the time-out. `cpuSeconds` gets
// the processor time the program used by then (on a busy machine it is below the wall time).
double secondsToLine(const fs::path& folder, int cpu, const char* line, double& cpuSeconds)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1.0;
    const std::string program = gameProgram();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        ::sched_setaffinity(0, sizeof one, &one);
        if (::chdir((folder / "data").c_str()) != 0)
            ::_exit(126);
        ::setenv("ZEZOV_VIDEO", "headless", 1);
        ::setenv("ZEZOV_PAD", "none", 1);
        ::setenv("ZEZOV_AUDIO", "null", 1);
        ::setenv("ZEZOV_LOCK_DIR", (folder / "lock").c_str(), 1);
        ::setenv("ZEZOV_DOCUMENTS_DIR", (folder / "documents").c_str(), 1);
        ::setenv("LANG", "en_US.UTF-8", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::unsetenv("ZEZOV_VIRTUAL_CLOCK");
        ::unsetenv("ZEZOV_WINDOW_SCRIPT");
        ::unsetenv("ZEZOV_WINDOW_SCRIPT_FILE");
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    double seconds = -1.0;
    std::string output;
    char buffer[4096];
    for (;;)
    {
        pollfd wait = {fds[0], POLLIN, 0};
        if (::poll(&wait, 1, kTimeoutMs) <= 0)
            break;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<size_t>(n));
        if (output.find(line) != std::string::npos)
        {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    ::kill(pid, SIGKILL);
    ::close(fds[0]);
    int status = 0;
    rusage used{};
    ::wait4(pid, &status, 0, &used);
    cpuSeconds = static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                 static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) * 1e-6;
    return seconds;
}

// The sample data set, generated once for every repetition and removed at exit.
class SampleData
{
public:
    static SampleData& get()
    {
        static SampleData data;
        return data;
    }
    const fs::path& folder() const { return m_folder; }
    bool ready() const { return m_ready; }
    ~SampleData()
    {
        if (!m_folder.empty())
            fs::remove_all(m_folder);
    }

private:
    SampleData()
    {
        std::string pattern = (fs::temp_directory_path() / "zezov-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        m_folder = pattern;
        fs::create_directories(m_folder / "lock");
        fs::create_directories(m_folder / "documents");
        content::ContentOutput out((m_folder / "data").string());
        m_ready = content::ContentGenerator::generate(out);
        // The lines the timing waits for are the engine's log, which the generated Game.ini
        // mutes: the later line of a key wins.
        std::ofstream settings(m_folder / "data" / "Game.ini", std::ios::app);
        settings << "\nBcSuppressPrintf 0\n";
        m_ready = m_ready && settings.good();
    }

    fs::path m_folder;
    bool m_ready = false;
};

void startToLine(benchmark::State& state, const char* line)
{
    const SampleData& data = SampleData::get();
    if (!data.ready())
    {
        state.SkipWithError("the sample data set could not be generated");
        return;
    }
    if (!fs::exists(gameProgram()))
    {
        state.SkipWithError("the game program is not built");
        return;
    }
    const int cpu = ::sched_getcpu() < 0 ? 0 : ::sched_getcpu();
    double cpuSeconds = 0.0;
    for (auto _ : state)
    {
        const double seconds = secondsToLine(data.folder(), cpu, line, cpuSeconds);
        if (seconds < 0.0)
        {
            state.SkipWithError("the language menu never logged the line");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_ms"] = cpuSeconds * 1000.0;
}
void BM_StartToLanguageMenuShown(benchmark::State& state)
{
    startToLine(state, kStartsShowing);
}

void BM_StartToLanguageMenuTakesInput(benchmark::State& state)
{
    startToLine(state, kTakesInput);
}

// Each start is one iteration; five starts give the median.
BENCHMARK(BM_StartToLanguageMenuShown)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);
BENCHMARK(BM_StartToLanguageMenuTakesInput)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

} // namespace
